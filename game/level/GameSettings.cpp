/*
 * Sets up the level each time a GameSettings wakes in a loaded scene, and serves the stored
 * progress to the rest of the game through static methods. awake() settles which instance
 * survives, does the once-per-process work, then calls initLevel() on the survivor, which copies a
 * level template, picks a data record, applies the theme and starts the ambience. Counters are
 * read lazily through cached() and written through to the stored settings at once. Changing the
 * level counter alone changes nothing on screen: the new level is chosen when the next scene's
 * awake() runs initLevel() again.
 */
#include "game/services/GameSounds.h"
#include "game/level/GameSettings.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/common/ArrayTools.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/CardOperation.h"
#include "game/level/GameController.h"
#include "game/level/LevelObject.h"
#include "game/services/Services.h"

namespace game {

using engine::StoredSettings;

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// With the caches back at -1, the next read of each counter goes to the stored settings instead of
// a value left from before the reset. isFirstRun going back to true makes the next awake() run
// firstStartWork() again.
engine::ProcessState::Registrar resetStatics([] {
    GameSettings::isFirstRun = true;
    GameSettings::instance = nullptr;
    GameSettings::config = nullptr;
    GameSettings::lastLevelDataSelectLevel = -1;
    GameSettings::lastPlayedLevelDataLevels.fill(0);
    GameSettings::startLevelRepeatsInLoop = 5;
    GameSettings::numLevelsRepeatLevelBlocked = 5;
    GameSettings::cachedCurLevel = -1;
    GameSettings::cachedNumLevelsStart = -1;
    GameSettings::cachedMoney = -1;
    GameSettings::cachedNumKeys = -1;
    GameSettings::inchesToCentimeters = 2.54f;
});

// A stored value outside the range its meaning allows reads as the default (with a warning).
int cached(int& cache, const char* key, int defaultValue, int minValue, int maxValue) {
    // -1 marks an empty cache, so the stored settings are read on first use and the cached number
    // is returned after that.
    if (cache == -1) cache = StoredSettings::getIntInRange(key, defaultValue, minValue, maxValue);
    return cache;
}

void writeThrough(int& cache, const char* key, int value) {
    cache = value;
    StoredSettings::setInt(key, value);
    StoredSettings::save();
}

}  // namespace

// The wipe under CLEAR_SAVES comes before anything reads a counter, so initLevel() then sees
// defaults. firstStartWork() has to precede initLevel(), because applyTheme() resets the scene to
// the theme captured there. A later instance destroys its own game object, yet still triggers
// initLevel() on the surviving one; that is how each new scene gets its level.
void GameSettings::awake() {
    if (!instance) {
        engine::Application::setTargetFrameRate(60);
        if (CLEAR_SAVES) StoredSettings::deleteAll();
        instance = this;
        config = this;
        engine::SceneManager::dontDestroyOnLoad(gameObject());
    } else {
        engine::Object::destroy(gameObject());
    }
    if (isFirstRun) {
        isFirstRun = false;
        firstStartWork();
    }
    if (instance) instance->initLevel();
}

void GameSettings::firstStartWork() {
    Services::gameAnalytics().initialize();
    engine::tween::setCapacity(1400, 150);
    captureInitialTheme();
    GameSounds::LoadSwitches();
}

void GameSettings::initLevel() {
    for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects()) {
        auto* lo = root->getComponent<LevelObject>();
        // Level objects placed in the scene by hand go immediately, before the played copy is
        // made, so that the two never stage the level together.
        if (lo && !lo->isRuntime) engine::Object::destroyImmediate(root);
    }
    // Without templates the whole setup ends here: no data record is chosen and no theme is
    // applied.
    if (levelsPrefabs.empty()) return;

    int t = int(levelsPrefabs.size());
    int templateIdx = curLevel() - 1;
    // A stored counter below 1 is not a level; play the first template rather than index out.
    if (templateIdx < 0) templateIdx = 0;
    // Templates repeat in order once the counter passes their number: with 3 templates, level 5
    // gives index 4, and 4 % 3 = 1, the second template.
    if (templateIdx >= t) templateIdx %= t;
    if (engine::GameObject* tmpl = levelsPrefabs[size_t(templateIdx)].get()) {
        engine::GameObject* copy = engine::Object::instantiate(tmpl);
        if (auto* lo = copy->getComponent<LevelObject>()) {
            // The flag must be up before setActive(true), since LevelObject::onEnable() switches
            // off a level object that is not marked as runtime.
            lo->isRuntime = true;
            chosenLevelObject = lo;
        }
        copy->setActive(true);
    }

    int k = chooseLevelData();
    // With no records k is -1, and the earlier choice stays as it was.
    if (k >= 0 && k < int(levelDataRecords.size())) {
        originalLevelIdx = k + 1;
        chosenLevelData = levelDataRecords[size_t(k)];
    }
    applyTheme(chosenLevelObject ? chosenLevelObject->settingsID : -1);
    GameSounds::PlayLevelAmbience();
}

// While the counter is within the record list, records play in order: level 3 is index 2. Past the
// end, a record is drawn at random from index startLevelRepeatsInLoop upwards, avoiding the latest
// picks. The draw is stored with its level, so asking again for the same level gives the same
// record.
int GameSettings::chooseLevelData() {
    const int n = int(levelDataRecords.size());
    if (n == 0) return -1;
    int level = std::max(1, curLevel());
    if (level <= n) {
        lastLevelDataSelectLevel = level;
        StoredSettings::setInt("lastLevelDataSelectLevel", level);
        return level - 1;
    }
    auto& history = lastPlayedLevelDataLevels;
    // -1 means nothing has been chosen since the statics were set, so the last choice and its
    // history are restored from the stored settings.
    if (lastLevelDataSelectLevel == -1) {
        lastLevelDataSelectLevel =
            StoredSettings::getIntInRange("lastLevelDataSelectLevel", level, 1, kIntMax);
        history.fill(-1);
        std::string stored = StoredSettings::getString("lastPlayedLevelDataLevels", "");
        if (!stored.empty()) {
            std::vector<std::string> pieces;
            size_t from = 0;
            for (;;) {
                size_t at = stored.find(';', from);
                pieces.push_back(
                    stored.substr(from, at == std::string::npos ? std::string::npos : at - from));
                if (at == std::string::npos) break;
                from = at + 1;
            }
            size_t slot = history.size();
            // Filled from the back, so the newest pick always lands in the last slot: "5;8" puts 8
            // in slot 29 and 5 in slot 28. With more than 30 pieces the oldest are dropped.
            for (size_t i = pieces.size(); i-- > 0 && slot > 0;) {
                --slot;
                int value = -1;
                const std::string& p = pieces[i];
                auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
                // The whole piece has to be a number; "7x" parses as 7 but leaves a character
                // over, so it is refused.
                if (ec != std::errc() || end != p.data() + p.size()) {
                    engine::Log::warning("lastPlayedLevelDataLevels: \"" + p +
                                         "\" is not a number; slot left empty");
                    value = -1;
                }
                history[slot] = value;
            }
        }
    }
    // With no more records than the repeat start, any record may have been picked.
    const int lowestPick = n > startLevelRepeatsInLoop ? startLevelRepeatsInLoop : 0;
    // The stored history may come from a list of another length, so an index is checked before
    // reuse. With 12 records and a repeat start of 5, 5 to 11 pass; with 4 records, 0 to 3 do.
    auto isPick = [&](int v) { return v >= lowestPick && v < n; };
    // The same counter plays the same record again (a restart, or a new process).
    if (lastLevelDataSelectLevel == level && isPick(history.back())) return history.back();

    lastLevelDataSelectLevel = level;
    // The clamp keeps the start of the window below from going under slot 0. With 30 slots and 5
    // blocked, slots 25 to 29 are searched.
    const int blocked = std::clamp(numLevelsRepeatLevelBlocked, 0, int(history.size()));
    auto recentlyPlayed = [&](int idx) {
        for (size_t s = history.size() - size_t(blocked); s < history.size(); ++s)
            if (history[s] == idx) return true;
        return false;
    };
    std::vector<int> candidates;
    for (int i = startLevelRepeatsInLoop; i < n; ++i)
        if (!recentlyPlayed(i)) candidates.push_back(i);

    int pick;
    if (!candidates.empty()) {
        pick = ArrayTools::getRandomItem(candidates);
    } else if (n > startLevelRepeatsInLoop) {
        // Too few records for the blocked window: the one played least recently.
        auto lastSeen = [&](int idx) {
            for (size_t s = history.size(); s-- > 0;)
                if (history[s] == idx) return int(s);
            return -1;
        };
        // Reached when each repeatable record is inside the window. With 8 records and a history
        // ending 5;6;7;5;6, record 7 was last seen in slot 27, before 5 in slot 28 and 6 in slot
        // 29, so 7 is picked.
        pick = startLevelRepeatsInLoop;
        for (int i = startLevelRepeatsInLoop + 1; i < n; ++i)
            if (lastSeen(i) < lastSeen(pick)) pick = i;
    } else {
        pick = engine::Random::range(0, n);
    }
    // The rotation brings the oldest entry to the last slot, where the new pick overwrites it, so
    // the array stays ordered from oldest to newest.
    std::rotate(history.begin(), history.begin() + 1, history.end());
    history.back() = pick;
    StoredSettings::setInt("lastLevelDataSelectLevel", level);
    StoredSettings::setString("lastPlayedLevelDataLevels",
                              ArrayTools::join(std::vector<int>(history.begin(), history.end()), ";"));
    return pick;
}

// Must run before the first applyTheme(); otherwise a level's overrides would be captured as the
// initial look and return in each later level.
void GameSettings::captureInitialTheme() {
    using engine::RenderSettings;
    initSkyBoxMat = RenderSettings::skybox();
    initSkyColor = RenderSettings::ambientSkyColor();
    initEquatorColor = RenderSettings::ambientEquatorColor();
    initGroundColor = RenderSettings::ambientGroundColor();
    initFogColor = RenderSettings::fogColor();
}

// Every level starts from the initial theme, so a theme shows only its own overrides.
void GameSettings::applyTheme(int settingsID) {
    using engine::RenderSettings;
    RenderSettings::setSkybox(initSkyBoxMat);
    RenderSettings::setAmbientSkyColor(initSkyColor);
    RenderSettings::setAmbientEquatorColor(initEquatorColor);
    RenderSettings::setAmbientGroundColor(initGroundColor);
    RenderSettings::setFogColor(initFogColor);
    if (settingsConfig.empty()) return;

    const SettingConfig* theme = nullptr;
    // The first theme with a matching ID wins. Without a match, the initial theme restored above
    // stays.
    for (const auto& candidate : settingsConfig) {
        if (candidate.settingID == settingsID) {
            theme = &candidate;
            break;
        }
    }
    if (!theme) return;
    // The sky box has no change flag of its own; an empty one means the initial sky box is kept.
    if (theme->skyBox) RenderSettings::setSkybox(theme->skyBox);
    if (theme->changeSkyColor) RenderSettings::setAmbientSkyColor(theme->skyColor);
    if (theme->changeEquatorColor) RenderSettings::setAmbientEquatorColor(theme->equatorColor);
    if (theme->changeGroundColor) RenderSettings::setAmbientGroundColor(theme->groundColor);
    if (theme->changeFogColor) RenderSettings::setFogColor(theme->fogColor);
    if (theme->changeVerticalFogColor) {
        engine::GameObject* fog = SceneObjectHelper::getSceneObjectByName(GameSceneNames::kVerticalFog);
        auto* renderer = fog ? fog->getComponent<engine::Renderer>() : nullptr;
        // A copy for this renderer: the shared material keeps its authored colour.
        if (renderer && renderer->sharedMaterial()) {
            std::shared_ptr<engine::Material> copy = renderer->sharedMaterial()->copy();
            copy->setColor("_Color", theme->verticalFogColor);
            renderer->setMaterial(std::move(copy));
        }
    }
}

int GameSettings::curLevel() {
    return cached(cachedCurLevel, "Level", 1, 1, kIntMax);
}
// Takes the value as given, without the range check made on reading; initLevel() and
// chooseLevelData() each bring a counter below 1 back to the first level.
void GameSettings::setCurLevel(int value) {
    writeThrough(cachedCurLevel, "Level", value);
}
int GameSettings::numLevelsStart() {
    return cached(cachedNumLevelsStart, "NumLevelsStart", 0, 0, kIntMax);
}
void GameSettings::setNumLevelsStart(int value) {
    writeThrough(cachedNumLevelsStart, "NumLevelsStart", value);
}
void GameSettings::addLevelComplete() {
    setCurLevel(CardOperation::saturatingAdd(curLevel(), 1));
}

// The 1-based pass through the templates: with 3 of them, level 3 gives 2 / 3 + 1 = 1 and level 4
// gives 3 / 3 + 1 = 2.
int GameSettings::LevelsLoops() {
    if (!instance) return -1;
    int t = int(instance->levelsPrefabs.size());
    if (t == 0) return 1;
    return (curLevel() - 1) / t + 1;
}

int GameSettings::CurOriginalLevelIdx() {
    return instance ? instance->originalLevelIdx : 0;
}

// Named after the chosen record, not the counter, so a record that repeats at a later level
// reports the same name.
std::string GameSettings::GetLevelStrAnalytics() {
    return "level_" + std::to_string(CurOriginalLevelIdx());
}

std::shared_ptr<const LevelDataAsset> GameSettings::CurLevelData() {
    return instance ? instance->chosenLevelData : nullptr;
}

LevelObject* GameSettings::CurLevelObject() {
    return instance ? instance->chosenLevelObject.get() : nullptr;
}

int GameSettings::Money() {
    return cached(cachedMoney, "x_NumMoney", 0, 0, kIntMax);
}
void GameSettings::setMoney(int value) {
    writeThrough(cachedMoney, "x_NumMoney", value);
}
// Money stops at zero: with 30 in hand, adding -50 leaves 0.
void GameSettings::AddMoney(int num) {
    setMoney(std::max(0, CardOperation::saturatingAdd(Money(), num)));
}
void GameSettings::RemoveMoney(int num) {
    // The lowest int has no positive counterpart, and negating it would overflow, so the highest
    // int stands in for it.
    AddMoney(num == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -num);
}

// Negative counts are valid, as RemoveKey() has no floor. A count of -1 looks like an empty cache
// and is simply read from the stored settings again.
int GameSettings::NumKeys() {
    return cached(cachedNumKeys, "NumKeys", 0, std::numeric_limits<int>::min(), kIntMax);
}
void GameSettings::setNumKeys(int value) {
    writeThrough(cachedNumKeys, "NumKeys", value);
}
void GameSettings::AddKeys(int num) {
    setNumKeys(CardOperation::saturatingAdd(NumKeys(), num));
}
void GameSettings::RemoveKey() {
    setNumKeys(CardOperation::saturatingAdd(NumKeys(), -1));
}

// Without a fade the active scene is reloaded directly, which needs no instance. The other way
// goes through the controller's restart and does nothing without an instance.
void GameSettings::GotoLevel(int level, bool noFade) {
    if (noFade) {
        setCurLevel(level);
        engine::SceneManager::loadSceneAsync(engine::SceneManager::activeScene().path());
    } else if (instance) {
        instance->gotoLevel(level);
    }
}

void GameSettings::gotoLevel(int level) {
    // Written before the restart, so that the setup that follows reads the new level. Without a
    // current controller only the counter changes.
    setCurLevel(level);
    if (GameController::current) GameController::current->restart(true);
}

std::string GameSettings::GetCurrentSettingAmbienceSoundID() {
    if (!instance || !instance->chosenLevelObject) return "";
    for (const auto& theme : instance->settingsConfig)
        if (theme.settingID == instance->chosenLevelObject->settingsID) return theme.ambienceSoundID;
    return "";
}

// The function is taken by value so that the coroutine holds its own copy across the wait; a
// reference could outlive the caller's object.
engine::Coroutine GameSettings::invokeNextFrameRoutine(std::function<void()> function) {
    co_await engine::nextFrame();
    if (function) function();
}

// The coroutine belongs to the instance that outlives scene loads, so the callback can run after a
// scene change; whatever it captures has to last that long.
void GameSettings::InvokeNextFrame(std::function<void()> function) {
    if (!instance) return;
    if (!instance->startCoroutine(instance->invokeNextFrameRoutine(function)))
        engine::Log::error("Trying to invoke " + std::string(function ? "callback" : "empty callback") +
                           " but it doesnt seem to exist");
}

float GameSettings::ScreenPixelsPerCm() {
    float dpi = engine::Screen::dpi();
    // A reported density of 0 would make every size 0, so 160 dpi is assumed, about 63 pixels per
    // centimetre.
    if (dpi == 0.f) dpi = 160.f;
    return dpi / inchesToCentimeters;
}

bool GameSettings::active() {
    return bool(instance);
}

}  // namespace game
