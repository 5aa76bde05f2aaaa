/*
 * Carries one level from its start through win, fail, revive or restart to the scene reload, and
 * reports each stage to analytics. The controller belongs to one scene, while its static members
 * carry state across reloads. A level starts through StartGame, either from init or from the coin
 * flip when there is one. gameFinished lets the first of onWin and onFail count, and a stored mark
 * tells a later run that a level was left before its finish was reported.
 */
#include "game/level/GameController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/StoredSettings.h"
#include "engine/tween/TweenEngine.h"
#include "game/duel/CardOperation.h"
#include "game/duel/CardsMode.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/services/APIManager.h"
#include "game/services/GameSounds.h"
#include "game/services/Services.h"
#include "game/ui/FadeEffectSceneLoad.h"
#include "game/ui/FailScreen.h"
#include "game/ui/ReviveScreen.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinScreen.h"

namespace game {

using engine::StoredSettings;

namespace {

// Holds 1 from a level's start until its finish is reported, then 0.
constexpr const char* kNeedSendKey = "NeedSendLevelFinishEvent";

// The stored mark as this run found it, taken before this run's first level start
// overwrites it; -1 until taken.
int leftUnfinishedAtRunStart = -1;

engine::ProcessState::Registrar resetStatics([] {
    GameController::current = nullptr;
    GameController::GameStarted = false;
    GameController::gameStartCallbacks.clear();
    GameController::checkedRunSendLevelFinishEvent = false;
    GameController::SkipMapShowThisTime = false;
    GameController::curInterstitialEndCallback = nullptr;
    GameController::beforeInterWasTimeScale = 1.f;
    leftUnfinishedAtRunStart = -1;
});

// Written through at once: the mark must survive the process being killed mid-level.
void storeNeedSend(int value) {
    StoredSettings::setInt(kNeedSendKey, value);
    StoredSettings::save();
}

// level_number must stay the first entry, because reportLevelFinish inserts the result right
// behind it.
AnalyticsParams levelParams() {
    return {{"level_number", GameSettings::curLevel()},
            {"level_name", GameSettings::GetLevelStrAnalytics()},
            {"level_count", GameSettings::numLevelsStart()},
            {"level_loop", GameSettings::LevelsLoops()}};
}

void reportLevelFinish(const char* result, bool isProgressInteger, int timeSeconds) {
    // The start's parameters with the result after the level number.
    AnalyticsParams params = levelParams();
    params.insert(params.begin() + 1, {"result", std::string(result)});
    // The value is 100 either way and just the type differs: an integer for a win, a
    // floating-point number for the other results.
    if (isProgressInteger) {
        params.emplace_back("progress", 100);
    } else {
        params.emplace_back("progress", 100.0);
    }
    params.emplace_back("time", timeSeconds);
    EventAnalyticsClient& events = Services::eventAnalytics();
    events.reportEvent("level_finish", params);
    events.flush();
}

}  // namespace

// With no controller there is no level to play, so that counts as finished.
bool GameController::IsLevelFinished() {
    return !current || current->gameFinished;
}

void GameController::AddOnGameStartedCallback(Callback callback) {
    // Callbacks run once, in StartGame; one added after that is not called for the level already
    // running.
    gameStartCallbacks.push_back(std::move(callback));
}

std::string GameController::getLevelStr() {
    return "LEVEL" + std::to_string(GameSettings::curLevel());
}

bool GameController::resolveFirstMoveIsPlayer() {
    auto data = GameSettings::CurLevelData();
    // Without level data the player moves first.
    return data ? data->resolveFirstMoveIsPlayer() : true;
}

void GameController::awake() {
    current = this;
    // The flag is static and still holds the last scene's value; left true, it would make
    // StartGame return at once.
    GameStarted = false;
}

void GameController::start() {
    // The check waits for the end of the frame, so init may start the level before it runs.
    // StartGame therefore saves the old mark first.
    startLeaveCheck();
    init();
}

// The world map deactivates this object while it is open; a check that this stopped
// before it could run runs once the object is back.
void GameController::onEnable() {
    if (hasStarted() && !checkedRunSendLevelFinishEvent) startLeaveCheck();
}

void GameController::onDestroy() {
    // Ends all tweens, not just this object's, so delayed calls set up in this scene do not fire
    // in the next.
    engine::tween::killAll(false);
}

void GameController::startLeaveCheck() {
    startCoroutine(leaveCheck());
}

engine::Coroutine GameController::leaveCheck() {
    co_await engine::endOfFrame();
    if (!checkedRunSendLevelFinishEvent) {
        // If the stored mark was 0 and StartGame has already run this frame, the store now holds 1
        // for the new level; reading it would report a leave that never happened. The copy still
        // holds 0.
        int pending = leftUnfinishedAtRunStart >= 0 ? leftUnfinishedAtRunStart
                                                    : StoredSettings::getIntInRange(kNeedSendKey, 0, 0, 1);
        if (pending == 1) {
            // The time is sent as 0 because the start time of a level from an earlier run is not
            // kept.
            reportLevelFinish("leave", false, 0);
            // A level that already started in this scene owns the mark now.
            if (!GameStarted) storeNeedSend(0);
        }
    }
    checkedRunSendLevelFinishEvent = true;
}

void GameController::init() {
    if (inited) return;
    inited = true;
    if (GameSettings::curLevel() == 1) SkipMapShowThisTime = true;
    if (SkipMapShowThisTime) {
        // The skip holds for one scene load and is used up here.
        SkipMapShowThisTime = false;
    } else {
        isMapOpened = true;
        GameMapsManager::Open(false);
    }
    // The coin flip starts the level itself once the first mover is known.
    if (CoinFlipMoveDraw::current) return;
    StartGame();
    if (CardsMode::current) CardsMode::current->startGame(resolveFirstMoveIsPlayer());
}

void GameController::StartGame() {
    if (GameStarted) return;
    // Set before the callbacks, so one that calls StartGame again returns at once.
    GameStarted = true;
    // The list is moved out first, so a callback that adds another does not change the vector
    // being walked.
    std::vector<Callback> callbacks = std::move(gameStartCallbacks);
    gameStartCallbacks.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
    // The engine has no 2D physics, so there is no 2D stepping to switch on here (nor off at
    // creation): everything physical runs in the one 3D world.

    if (!checkedRunSendLevelFinishEvent && leftUnfinishedAtRunStart < 0)
        leftUnfinishedAtRunStart = StoredSettings::getIntInRange(kNeedSendKey, 0, 0, 1);
    // Raised before the report below, so level_count includes this start.
    GameSettings::setNumLevelsStart(CardOperation::saturatingAdd(GameSettings::numLevelsStart(), 1));
    if (current) current->levelStartTime = engine::Time::realtimeSinceStartup();
    Services::gameAnalytics().addProgressionEvent(ProgressionStatus::Start, getLevelStr());
    EventAnalyticsClient& events = Services::eventAnalytics();
    events.reportEvent("level_start", levelParams());
    events.flush();
    // This overwrites the mark of the last run, so it must stay after the copy taken above.
    storeNeedSend(1);
}

int GameController::secondsSinceLevelStart() const {
    // Whole seconds, rounded down: 12.9 becomes 12, and a negative span becomes 0.
    double elapsed = double(engine::Time::realtimeSinceStartup()) - double(levelStartTime);
    return elapsed > 0.0 ? int(std::floor(elapsed)) : 0;
}

void GameController::sendLevelFinish(const char* result, bool isProgressInteger, int timeSeconds) {
    // The report goes out before the mark is cleared. If the process dies in between, the level is
    // reported again as left instead of being lost.
    reportLevelFinish(result, isProgressInteger, timeSeconds);
    storeNeedSend(0);
}

void GameController::onWin(float winFSDelay) {
    if (gameFinished) return;
    gameFinished = true;
    isWin = true;
    GameSounds::Play(GameSounds::kWinFanfare);
    Services::gameAnalytics().addProgressionEvent(ProgressionStatus::Complete, getLevelStr());
    // Sent before addLevelComplete, so the parameters are read before the win is recorded.
    sendLevelFinish("win", true, secondsSinceLevelStart());
    if (UIManager::current) UIManager::current->onGameFinished(true);
    GameSettings::addLevelComplete();
    GameMap::OnWin();
    engine::tween::delayedCall(
        this, winFSDelay, [] { ShowInterstitial([] { WinScreen::Activate(true, nullptr); }, "level_win"); });
}

void GameController::onFail(float showFSDelay) {
    if (gameFinished) return;
    gameFinished = true;
    isWin = false;
    GameSounds::Play(GameSounds::kFailSting);
    if (UIManager::current) UIManager::current->onGameFinished(false);
    // While a revive is on offer no failure is reported and the stored mark stays at 1. The report
    // follows from continueOnFail once the offer is turned down.
    if (APIManager::IsRewardedAdReady() && ReviveScreen::current) {
        engine::tween::delayedCall(this, 1.f, [] { ReviveScreen::Activate(); });
    } else {
        continueOnFail(showFSDelay);
    }
}

void GameController::continueOnFail(float showFSDelay) {
    Services::gameAnalytics().addProgressionEvent(ProgressionStatus::Fail, getLevelStr());
    sendLevelFinish("lose", false, secondsSinceLevelStart());
    ShowInterstitial(
        [this, showFSDelay] {
            engine::tween::delayedCall(this, showFSDelay, [] { FailScreen::Activate(true, nullptr); });
        },
        "level_fail");
}

void GameController::OnCancelRevive() {
    if (!current) return;
    engine::tween::delayedCall(current.get(), 0.4f, [] {
        // Looked up again because the controller may be gone after the delay.
        if (current) current->continueOnFail(0.f);
    });
}

void GameController::Revive() {
    if (!current) return;
    // Reopens the level so that a later win or fail counts. The start time is kept, so the
    // reported time covers the play before the revive too.
    current->gameFinished = false;
    if (UIManager::current) UIManager::current->onRevive();
}

void GameController::restart(bool isIngameRestart) {
    if (!isIngameRestart) {
        // No finish is reported on this path, unlike the in-game restart, which ends a level still
        // in play.
        releaseRestart(false);
        return;
    }
    SkipMapShowThisTime = true;
    ShowInterstitial([this] { releaseRestart(true); }, "ingame_restart");
}

void GameController::releaseRestart(bool isIngameRestart) {
    // A second press during the fade must not report the restart twice or start another scene
    // load.
    if (isSceneChanging) return;
    isSceneChanging = true;
    // Keeps onWin and onFail from acting while the scene fades out.
    gameFinished = true;
    if (isIngameRestart) {
        Services::gameAnalytics().addProgressionEvent(ProgressionStatus::Fail, getLevelStr());
        sendLevelFinish("restart", false, secondsSinceLevelStart());
    }
    FadeEffectSceneLoad::Fade(engine::SceneManager::activeScene().path(), engine::Color::black(), 2.f);
}

void GameController::onFailScreenContinueClick() {
    // Continuing reloads straight into the level, while onFSClose leaves the flag alone.
    SkipMapShowThisTime = true;
    restart(false);
}

void GameController::onFSClose() {
    restart(false);
}

bool GameController::ShowInterstitial(Callback interstitialEndCallback, const std::string& placement) {
    (void)placement;
    // A callback still waiting from an earlier call is run first, so that replacing it does not
    // drop it.
    if (curInterstitialEndCallback) {
        Callback waiting = std::move(curInterstitialEndCallback);
        curInterstitialEndCallback = nullptr;
        waiting();
    }
    curInterstitialEndCallback = std::move(interstitialEndCallback);
    // No ad plays: the interstitial ends at once.
    engine::Time::setTimeScale(beforeInterWasTimeScale);
    if (curInterstitialEndCallback) {
        // Moved out and cleared before the call, so a callback that itself calls ShowInterstitial
        // does not find and run itself again.
        Callback ended = std::move(curInterstitialEndCallback);
        curInterstitialEndCallback = nullptr;
        ended();
    }
    return false;
}

bool GameController::ShowInterstitial(const std::string& placement) {
    return ShowInterstitial(nullptr, placement);
}

}  // namespace game
