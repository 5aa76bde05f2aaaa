#include "game/level/ABTest.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/StoredSettings.h"
#include "game/services/Services.h"

namespace game {

using engine::StoredSettings;

namespace {

constexpr const char* kIndexKey = "ABTestIdx";
constexpr const char* kVersionKey = "LastABTestVer";

engine::ProcessState::Registrar resetStatics([] {
    ABTest::isFirstRun = true;
    ABTest::instance = nullptr;
});

}  // namespace

// The game scene creates this object before the progress store (see
// LevelFlowContent::buildProgressObjects), so a changed version erases the stored data before
// anything reads it, and the build text reaches the game-analytics client before the store
// initialises that client.
void ABTest::awake() {
    if (!instance) {
        instance = this;
        if (StoredSettings::hasKey(kVersionKey) && StoredSettings::getString(kVersionKey) != ABTestVersion)
            StoredSettings::deleteAll();
        StoredSettings::setString(kVersionKey, ABTestVersion);
        StoredSettings::save();
        engine::SceneManager::dontDestroyOnLoad(gameObject());
    } else {
        engine::Object::destroy(gameObject());
    }
    if (isFirstRun) {
        isFirstRun = false;
        setupVariant();
    }
}

void ABTest::setupVariant() {
    if (StoredSettings::hasKey(kIndexKey)) {
        // The tracking version adds one to it.
        abTestId = StoredSettings::getIntInRange(kIndexKey, 0, 0, std::numeric_limits<int>::max() - 1);
    } else {
        abTestId = ABTestSettings.empty() ? 0 : engine::Random::range(0, int(ABTestSettings.size()));
        StoredSettings::setInt(kIndexKey, abTestId);
        StoredSettings::save();
    }
    Services::gameAnalytics().configureBuild(trackingVersion());
}

bool ABTest::active() {
    return bool(instance);
}

const ABTestSetting* ABTest::curABTestSetting() {
    if (!instance) return nullptr;
    int idx = instance->abTestId;
    // A later build with fewer variants: no variant setting, the stored index left as it is.
    if (idx < 0 || idx >= int(instance->ABTestSettings.size())) return nullptr;
    return &instance->ABTestSettings[size_t(idx)];
}

std::string ABTest::GetTrackingVersion() {
    return instance ? instance->trackingVersion() : "";
}

std::string ABTest::trackingVersion() const {
    return baseAnalyticsVersion + "." + std::to_string(int64_t(abTestId) + 1);
}

void ABTest::nextABTest() {
    StoredSettings::deleteAll();
    ++abTestId;
    if (abTestId >= int(ABTestSettings.size()) || abTestId < 0) abTestId = 0;
    StoredSettings::setInt(kIndexKey, abTestId);
    StoredSettings::save();
}

void ABTest::clearABTest() {
    StoredSettings::deleteAll();
}

}  // namespace game
