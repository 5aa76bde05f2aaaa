/*
 * Plays levels through the game scene and checks what they leave behind: analytics lines in exact
 * order, the stored level counter, the NeedSendLevelFinishEvent mark, the end screens, and whether
 * the next scene opens with the map. A typical test loads the scene, runs frames until the level
 * has started, ends it by a win, a loss, a restart or a killed process, and loads again to see
 * what carried over. A new process finds what StoredSettings saved, so the order of end, restart
 * and load matters.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/StoredSettings.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/ui/FailScreen.h"
#include "game/ui/ReviveScreen.h"
#include "game/ui/WinScreen.h"
#include "tests/game/flow/FlowFixture.h"

using namespace game;
using engine::StoredSettings;
using engine::Time;

namespace {

const std::string kBuild = R"({"client":"game-analytics","type":"build","build":"8.8.1"})";
const std::string kInitialize = R"({"client":"game-analytics","type":"initialize"})";
const std::string kAttribution = R"({"client":"attribution","type":"start","debug":false,"listener":true})";
const std::string kFlush = R"({"client":"event-analytics","type":"flush"})";

std::string progression(const char* status, int level) {
    return std::string(R"({"client":"game-analytics","type":"progression","status":")") + status +
           R"(","progression":"LEVEL)" + std::to_string(level) + "\"}";
}
// The count is separate from the level number because it grows with starts: level 1 begun again
// after a kill is (1, 2). The loop is fixed at 1, so the helper fits levels of the first loop.
std::string levelStart(int level, int count) {
    return R"({"client":"event-analytics","type":"event","name":"level_start","params":{"level_number":)" +
           std::to_string(level) + R"(,"level_name":"level_)" + std::to_string(level) +
           R"(","level_count":)" + std::to_string(count) + R"(,"level_loop":1}})";
}
// The progress is passed as text because a win writes 100 while the other results write 100.0, and
// the comparison sees the difference. Time is cut to whole seconds: 83.7 s is reported as 83.
std::string levelFinish(int level, const char* result, int count, const char* progress, int time) {
    return R"({"client":"event-analytics","type":"event","name":"level_finish","params":{"level_number":)" +
           std::to_string(level) + R"(,"result":")" + result + R"(","level_name":"level_)" +
           std::to_string(level) + R"(","level_count":)" + std::to_string(count) +
           R"(,"level_loop":1,"progress":)" + progress + R"(,"time":)" + std::to_string(time) + "}}";
}

class LevelFlowTest : public flowtest::FlowTest {
protected:
    // Runs until `seconds` of real time have passed since the level started.
    void playFor(float seconds) {
        // The mark is the level's own start, so time already spent in the level counts: called 0.1
        // s after the start, playFor(5.2f) runs about 5.1 s more. A failed ASSERT returns from
        // this helper, not from the test.
        float start = GameController::current->levelStartTime;
        ASSERT_TRUE(
            rt.runUntil([&] { return Time::realtimeSinceStartup() - start >= seconds; }, seconds + 1.f));
    }
    // Calls heads through a tap and waits for the coin flip to start the level.
    void callHeadsAndWaitForStart() {
        // isFlipping is checked before the wait, so a tap that missed the button fails here and
        // not as a timeout eight seconds later.
        rt.tap(centreOf(CoinFlipMoveDraw::current->headsBtn->gameObject()));
        ASSERT_TRUE(CoinFlipMoveDraw::current->isFlipping());
        ASSERT_TRUE(rt.runUntil([] { return GameController::GameStarted; }, 8.f));
    }
};

TEST_F(LevelFlowTest, AWonFirstLevelReportsOnceAdvancesTheCounterAndTheNextSceneOpensTheMap) {
    loadGame();
    GameController* gc = GameController::current.get();
    ASSERT_NE(gc, nullptr);
    EXPECT_FALSE(gc->isMapOpened);
    EXPECT_FALSE(GameController::GameStarted);
    // Level 1 skips the coin flip: the level starts a second after the first frame.
    rt.seconds(0.9f);
    EXPECT_FALSE(GameController::GameStarted);
    rt.seconds(0.2f);
    EXPECT_TRUE(GameController::GameStarted);
    // Starting the level stores the mark; ending it clears the mark. A later process that still
    // finds 1 knows the level was left unfinished.
    EXPECT_EQ(StoredSettings::getInt("NeedSendLevelFinishEvent"), 1);

    engine::GameObject::create("WinScreen")->addComponent<WinScreen>();
    playFor(83.7f);
    gc->onWin(2.f);
    // The second win has to change nothing: no further lines, and a counter of 2 rather than 3.
    gc->onWin(2.f);
    EXPECT_EQ(analytics(),
              (std::vector<std::string>{kBuild, kInitialize, kAttribution, progression("start", 1),
                                        levelStart(1, 1), kFlush, progression("complete", 1),
                                        levelFinish(1, "win", 1, "100", 83), kFlush}));
    EXPECT_EQ(GameSettings::curLevel(), 2);
    // 1.9 s and then 2.1 s enclose the two-second delay given to onWin. The report above was
    // already written before any of this time had passed.
    rt.seconds(1.9f);
    EXPECT_FALSE(WinScreen::IsActive());
    rt.seconds(0.2f);
    EXPECT_TRUE(WinScreen::IsActive());
    EXPECT_EQ(StoredSettings::getInt("NeedSendLevelFinishEvent"), 0);
    EXPECT_TRUE(GameController::IsLevelFinished());
    EXPECT_TRUE(gc->isWin);

    // The win screen closes with a plain restart: no report, one reload, the map next time.
    gc->restart(false);
    gc->restart(false);
    EXPECT_TRUE(gc->isSceneChanging);
    // A Ref reads as false once its object is destroyed, which shows that the old controller went
    // with its scene. The raw pointer gc must not be used after the load.
    engine::Ref<GameController> finished(gc);
    EXPECT_EQ(analytics().size(), 9u);
    loadGame();
    EXPECT_FALSE(finished);
    ASSERT_TRUE(GameController::current);
    EXPECT_TRUE(GameController::current->isMapOpened);
    EXPECT_FALSE(GameController::GameStarted);
    EXPECT_FALSE(GameController::IsLevelFinished());
}

TEST_F(LevelFlowTest, ALossThroughTheCoinFlipReportsFloatingProgressAndContinueSkipsTheMap) {
    StoredSettings::setInt("Level", 2);
    loadGame();
    EXPECT_TRUE(GameController::current->isMapOpened);
    callHeadsAndWaitForStart();
    EXPECT_TRUE(CoinFlipMoveDraw::current->isPlayerWinner);

    engine::GameObject::create("FailScreen")->addComponent<FailScreen>();
    playFor(12.5f);
    GameController::current->onFail(2.f);
    GameController::current->onFail(2.f);
    EXPECT_EQ(analytics(),
              (std::vector<std::string>{kBuild, kInitialize, kAttribution, progression("start", 2),
                                        levelStart(2, 1), kFlush, progression("fail", 2),
                                        levelFinish(2, "lose", 1, "100.0", 12), kFlush}));
    EXPECT_FALSE(GameController::current->isWin);
    rt.seconds(1.9f);
    EXPECT_FALSE(FailScreen::IsActive());
    rt.seconds(0.2f);
    EXPECT_TRUE(FailScreen::IsActive());
    EXPECT_EQ(GameSettings::curLevel(), 2);

    GameController::current->onFailScreenContinueClick();
    loadGame();
    EXPECT_FALSE(GameController::current->isMapOpened);
    EXPECT_EQ(GameSettings::curLevel(), 2);
}

TEST_F(LevelFlowTest, AnInGameRestartReportsOnceAndSkipsTheMapOnce) {
    StoredSettings::setInt("Level", 2);
    loadGame();
    callHeadsAndWaitForStart();
    playFor(5.2f);
    size_t before = analytics().size();
    GameController::current->restart(true);
    GameController::current->restart(true);
    EXPECT_EQ(
        analyticsFrom(before),
        (std::vector<std::string>{progression("fail", 2), levelFinish(2, "restart", 1, "100.0", 5), kFlush}));
    EXPECT_EQ(StoredSettings::getInt("NeedSendLevelFinishEvent"), 0);
    EXPECT_TRUE(GameController::IsLevelFinished());

    loadGame();
    EXPECT_FALSE(GameController::current->isMapOpened);
    // Consumed: the scene after it opens the map again.
    GameController::current->restart(false);
    loadGame();
    EXPECT_TRUE(GameController::current->isMapOpened);
}

TEST_F(LevelFlowTest, ALevelLeftUnfinishedIsReportedOnceAtTheEndOfTheNextRunsFirstFrame) {
    loadGame();
    rt.seconds(1.2f);
    ASSERT_TRUE(GameController::GameStarted);
    // The process is killed mid-level: nothing is saved on the way out.
    restartProcess(false);
    size_t before = analytics().size();

    // Loaded directly to stop between frames: the leave report is absent after the first call of
    // frames(1) and present after the second.
    engine::SceneManager::loadScene(1);
    rt.frames(1);
    EXPECT_EQ(countLines("\"leave\""), 0);
    rt.frames(1);
    EXPECT_EQ(analyticsFrom(before),
              (std::vector<std::string>{kBuild, kInitialize, kAttribution,
                                        levelFinish(1, "leave", 1, "100.0", 0), kFlush}));
    EXPECT_EQ(StoredSettings::getInt("NeedSendLevelFinishEvent"), 0);

    rt.seconds(1.2f);
    ASSERT_TRUE(GameController::GameStarted);
    GameController::current->onWin(0.f);
    GameController::current->restart(false);
    loadGame();
    rt.seconds(1.f);
    EXPECT_EQ(countLines("\"leave\""), 1);

    // A level that ended before a clean exit leaves nothing to report.
    GameController::current->restart(false);
    restartProcess(true);
    loadGame();
    EXPECT_EQ(countLines("\"leave\""), 1);
}

// Hides the level controller in its first frame, as the world map does when it opens.
class MapStandIn : public engine::Cloneable<MapStandIn> {
protected:
    void update() override {
        if (GameController::current && !isDone) GameController::current->gameObject()->setActive(false);
        isDone = true;
    }

private:
    bool isDone = false;
};

TEST_F(LevelFlowTest, ALeaveCheckCutShortByTheMapRunsOnceTheControllerIsBack) {
    StoredSettings::setInt("Level", 2);
    StoredSettings::setInt("NeedSendLevelFinishEvent", 1);
    engine::SceneManager::loadScene(1);
    rt.frames(1);
    // The map comes in after the first frame, so it hides the controller in the second, the frame
    // in which the report would otherwise appear.
    engine::GameObject::create("Map")->addComponent<MapStandIn>();
    rt.frames(5);
    EXPECT_EQ(countLines("\"leave\""), 0);
    // Hiding the controller stopped the pending check, so switching it on must begin the check
    // again. Switching it off and on once more below must not bring a second report.
    GameController::current->gameObject()->setActive(true);
    rt.frames(1);
    EXPECT_EQ(countLines("\"leave\""), 1);
    GameController::current->gameObject()->setActive(false);
    GameController::current->gameObject()->setActive(true);
    rt.frames(3);
    EXPECT_EQ(countLines("\"leave\""), 1);
}

TEST_F(LevelFlowTest, WithoutACoinFlipTheLevelStartsAtOnceAndTheLeaveReportKeepsTheNewLevelsMark) {
    isWithoutCoinFlip = true;
    restartProcess(true);
    loadGame();
    EXPECT_TRUE(GameController::GameStarted);
    restartProcess(false);
    size_t before = analytics().size();

    loadGame();
    // With no flip to wait for, the level starts during the load, so its lines come before the
    // attribution start and the old level's report. Both carry a count of 2, because the new start
    // raised it before the leave line was written.
    EXPECT_EQ(
        analyticsFrom(before),
        (std::vector<std::string>{kBuild, kInitialize, progression("start", 1), levelStart(1, 2), kFlush,
                                  kAttribution, levelFinish(1, "leave", 2, "100.0", 0), kFlush}));
    // The mark now belongs to the level that started in this scene.
    EXPECT_EQ(StoredSettings::getInt("NeedSendLevelFinishEvent"), 1);
    restartProcess(false);
    loadGame();
    EXPECT_EQ(countLines("\"leave\""), 2);
}

TEST_F(LevelFlowTest, TheInterstitialEntryPointContinuesInTheSameFrame) {
    std::vector<int> calls;
    engine::Time::setTimeScale(0.25f);
    // The call returns false, yet the callback has run before it returns; calls is read with no
    // frame in between.
    EXPECT_FALSE(GameController::ShowInterstitial(
        [&] {
            calls.push_back(1);
            // A request from inside the callback runs through as well.
            GameController::ShowInterstitial([&] { calls.push_back(2); }, "nested");
        },
        "test"));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(GameController::ShowInterstitial("plain"));
    // The stored callback has to be emptied, as the lambdas hold references to locals of this
    // test.
    EXPECT_FALSE(GameController::curInterstitialEndCallback);
}

TEST_F(LevelFlowTest, ARevivedLevelCanEndAgainAndACancelledReviveReportsTheLoss) {
    std::vector<int> order;
    GameController::AddOnGameStartedCallback([&] { order.push_back(1); });
    GameController::AddOnGameStartedCallback(nullptr);
    GameController::AddOnGameStartedCallback([&] { order.push_back(2); });
    loadGame();
    rt.seconds(1.2f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(GameController::gameStartCallbacks.empty());

    GameController* gc = GameController::current.get();
    auto* revive = engine::GameObject::create("ReviveScreen")->addComponent<ReviveScreen>();
    gc->onFail(2.f);
    EXPECT_EQ(countLines("\"lose\""), 1);
    // The revive takes back the finished state, without which onWin would be ignored like the
    // second onWin in the first test.
    revive->onReviveRewardedAdSuccess();
    EXPECT_FALSE(GameController::IsLevelFinished());
    gc->onWin(2.f);
    EXPECT_EQ(countLines("\"win\""), 1);

    revive->onCancelRevive();
    // The loss is reported between 0.35 s and 0.45 s after the cancel. It comes although a win was
    // just counted, which has already moved the level to 2.
    rt.seconds(0.35f);
    EXPECT_EQ(countLines("\"lose\""), 1);
    rt.seconds(0.1f);
    EXPECT_EQ(countLines("\"lose\""), 2);
    EXPECT_EQ(GameController::getLevelStr(), "LEVEL2");
}

}  // namespace
