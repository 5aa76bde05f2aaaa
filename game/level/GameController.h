// GameController: the life of one level in the game scene: map or not, the start, the
// analytics of start and end, win, loss, revive and restarts, and the reload that goes on.
// Its statics survive scene reloads for the whole run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class GameController : public engine::Cloneable<GameController> {
public:
    using Callback = std::function<void()>;

    bool gameFinished = false;
    bool isWin = false;
    // Real time since the process started when the level started, in seconds.
    float levelStartTime = 0.f;
    bool inited = false;
    bool isSceneChanging = false;
    // The world map was opened over this level when the scene started.
    bool isMapOpened = false;

    static inline engine::Ref<GameController> current;
    // The level of the current game scene has started; cleared when a controller is created.
    static inline bool GameStarted{false};
    static inline std::vector<Callback> gameStartCallbacks;
    // The check for a level left unfinished in the previous run has run in this run.
    static inline bool checkedRunSendLevelFinishEvent{false};
    // Do not open the world map when the next game scene starts.
    static inline bool SkipMapShowThisTime{false};
    static inline Callback curInterstitialEndCallback;
    static inline float beforeInterWasTimeScale{1.f};

    // True when there is no current controller or its level has ended.
    static bool IsLevelFinished();
    static void AddOnGameStartedCallback(Callback callback);
    // Starts the level once: callbacks, the start count, analytics, the unfinished-level mark.
    static void StartGame();
    static void OnCancelRevive();
    static void Revive();
    // No ad is shown: the callback runs at once, in the same frame. Always false.
    static bool ShowInterstitial(Callback interstitialEndCallback, const std::string& placement);
    static bool ShowInterstitial(const std::string& placement);
    // "LEVEL" and the level counter: "LEVEL12".
    static std::string getLevelStr();
    // Who moves first where no coin flip decides: from the current level data (player
    // first without one).
    static bool resolveFirstMoveIsPlayer();

    void init();
    void onWin(float winFSDelay);
    void onFail(float showFSDelay);
    void continueOnFail(float showFSDelay);
    void restart(bool isIngameRestart);
    void releaseRestart(bool isIngameRestart);
    void onFailScreenContinueClick();
    void onFSClose();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Coroutine leaveCheck();
    void startLeaveCheck();
    // "level_finish" with its keys in order, then a flush; the level no longer counts as unfinished.
    void sendLevelFinish(const char* result, bool isProgressInteger, int timeSeconds);
    int secondsSinceLevelStart() const;
};

}  // namespace game
