/*
 * Starts the game again and again and checks how the test variant is drawn, stored, reported and
 * dropped. Each check compares the stored settings, the live ABTest instance and the captured
 * analytics lines, which have to agree on one variant. The fixture's variants and abTestVersion
 * describe the build being played, so a test changes them before restartProcess and loadGame.
 * Stored settings outlive a restart, while the instance is there again only after the next load.
 */
#include <set>

#include "engine/core/Random.h"
#include "engine/platform/StoredSettings.h"
#include "game/level/ABTest.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "tests/game/flow/FlowFixture.h"

using namespace game;
using engine::StoredSettings;

namespace {

class ABTestTest : public flowtest::FlowTest {
protected:
    void SetUp() override {
        variants = 4;
        FlowTest::SetUp();
    }
    // Variants count from 0 and the build text from 1, so variant 2 gives 8.8.3.
    std::string buildLine(int variant) const {
        return R"({"client":"game-analytics","type":"build","build":"8.8.)" + std::to_string(variant + 1) +
               "\"}";
    }
};

TEST_F(ABTestTest, TheFirstStartDrawsAVariantThatLaterStartsKeepWithTheRestOfTheData) {
    loadGame();
    ASSERT_TRUE(ABTest::active());
    EXPECT_EQ(StoredSettings::getString("LastABTestVer"), "1.0.0");
    ASSERT_TRUE(StoredSettings::hasKey("ABTestIdx"));
    int variant = StoredSettings::getInt("ABTestIdx");
    ASSERT_GE(variant, 0);
    ASSERT_LT(variant, 4);
    EXPECT_EQ(ABTest::instance->curABTestID(), variant);
    EXPECT_EQ(ABTest::GetTrackingVersion(), "8.8." + std::to_string(variant + 1));
    // Compares addresses: the setting handed out is the list's own element, not a copy.
    EXPECT_EQ(ABTest::curABTestSetting(), &ABTest::instance->ABTestSettings[size_t(variant)]);
    // The build text reaches the client before the progress store initialises it.
    ASSERT_GE(analytics().size(), 2u);
    EXPECT_EQ(analytics()[0], buildLine(variant));
    EXPECT_EQ(analytics()[1], R"({"client":"game-analytics","type":"initialize"})");

    // A reload keeps the living instance and reports nothing again.
    ABTest* living = ABTest::instance.get();
    size_t lines = analytics().size();
    loadGame();
    EXPECT_EQ(ABTest::instance.get(), living);
    EXPECT_EQ(countLines("\"build\""), 1);
    // Other lines may be added by a reload, so only the build line is counted exactly.
    EXPECT_GE(analytics().size(), lines);

    GameSettings::setCurLevel(5);
    GameSettings::setMoney(70);
    // A fresh draw would depend on the seed, so the same variant under three seeds shows that the
    // stored index is read.
    for (uint32_t seed : {7u, 99u, 12345u}) {
        restartProcess(true);
        engine::Random::initState(seed);
        loadGame();
        EXPECT_EQ(ABTest::instance->curABTestID(), variant);
        EXPECT_EQ(GameSettings::curLevel(), 5);
        EXPECT_EQ(GameSettings::Money(), 70);
    }
    // One line from the first start and one from each of the three restarts; the reload added
    // none.
    EXPECT_EQ(countLines(buildLine(variant)), 4);
}

TEST_F(ABTestTest, ANewTestVersionErasesEverythingBeforeTheStoreReadsIt) {
    loadGame();
    rt.seconds(1.2f);
    ASSERT_TRUE(GameController::GameStarted);
    GameSettings::setCurLevel(9);
    GameSettings::setMoney(300);
    StoredSettings::setInt("CoinFlipTutorialWasShown", 1);
    StoredSettings::save();

    abTestVersion = "2.0.0";
    restartProcess(false);
    loadGame();
    EXPECT_EQ(StoredSettings::getString("LastABTestVer"), "2.0.0");
    EXPECT_EQ(GameSettings::curLevel(), 1);
    EXPECT_EQ(GameSettings::Money(), 0);
    EXPECT_FALSE(StoredSettings::hasKey("CoinFlipTutorialWasShown"));
    EXPECT_TRUE(StoredSettings::hasKey("ABTestIdx"));
    // The unfinished level of the old version went with the rest of the data.
    EXPECT_EQ(countLines("\"leave\""), 0);
}

TEST_F(ABTestTest, VariantsAreDrawnOverTheWholeList) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Without the erase the index stored in the first round would be kept and no later seed
        // would draw.
        StoredSettings::deleteAll();
        StoredSettings::save();
        restartProcess(true);
        engine::Random::initState(seed);
        loadGame();
        int v = ABTest::instance->curABTestID();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // Asks for spread, not for equal shares: three of the four variants within twelve draws are
    // enough.
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(ABTestTest, NextTestWrapsAndErasesAndAnIndexBeyondTheListGivesNoSetting) {
    loadGame();
    ABTest* ab = ABTest::instance.get();
    GameSettings::setMoney(40);
    while (ab->curABTestID() != 3) ab->nextABTest();
    // The steps in the loop erase the money, so it is set again; otherwise the missing key below
    // would prove nothing about the wrap from 3 to 0.
    GameSettings::setMoney(40);
    ab->nextABTest();
    EXPECT_EQ(ab->curABTestID(), 0);
    EXPECT_EQ(StoredSettings::getInt("ABTestIdx", -1), 0);
    EXPECT_FALSE(StoredSettings::hasKey("x_NumMoney"));
    ab->clearABTest();
    EXPECT_FALSE(StoredSettings::hasKey("ABTestIdx"));

    // A later build with fewer variants: the stored index stays, no setting is read past the list.
    StoredSettings::setInt("ABTestIdx", 3);
    // The version matches the build's, so the next start keeps the index instead of erasing it.
    StoredSettings::setString("LastABTestVer", "1.0.0");
    StoredSettings::save();
    variants = 2;
    restartProcess(true);
    loadGame();
    EXPECT_EQ(ABTest::instance->curABTestID(), 3);
    // Two variants leave only indexes 0 and 1, so 3 finds no setting, while the tracking version
    // still comes from the index: 3 + 1 = 4.
    EXPECT_EQ(ABTest::curABTestSetting(), nullptr);
    EXPECT_EQ(StoredSettings::getInt("ABTestIdx"), 3);
    EXPECT_EQ(ABTest::GetTrackingVersion(), "8.8.4");

    // No scene is loaded after this restart, so the static calls have to answer without an active
    // test.
    restartProcess(true);
    EXPECT_FALSE(ABTest::active());
    EXPECT_EQ(ABTest::GetTrackingVersion(), "");
    EXPECT_EQ(ABTest::curABTestSetting(), nullptr);
}

}  // namespace
