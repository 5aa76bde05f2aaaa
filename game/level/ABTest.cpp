#include "game/level/ABTest.h"

#include <type_traits>

namespace game {

bool ABTest::active() { return {}; }

const ABTestSetting* ABTest::curABTestSetting() { return {}; }

std::string ABTest::GetTrackingVersion() { return {}; }

void ABTest::nextABTest() { }

void ABTest::clearABTest() { }

void ABTest::awake() { }

void ABTest::setupVariant() { }

}  // namespace game
