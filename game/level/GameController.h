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
    float levelStartTime = 0.f;
    bool inited = false;
    bool isSceneChanging = false;

    static inline engine::Ref<GameController> current;
    static inline bool GameStarted{false};
    static inline std::vector<Callback> gameStartCallbacks;
    static inline bool checkedRunSendLevelFisnishEvent{false};
    static inline bool SkipMapShowThisTime{false};
    static inline Callback curInterstitialEndCalback;
    static inline float beforeInterWasTimeScale{1.f};

    // True when there is no current controller or its level has ended.
    static bool GameFinished();
    static void AddOnGameStartedCallback(Callback callback);
    static void StartGame();
    static void OnCancelRevive();
    static void Revive();
    static bool ShowInterstitial(Callback interstitialEndCalback, const std::string& placement);
    static bool ShowInterstitial(const std::string& placement);
    // "LEVEL" and the level counter: "LEVEL12".
    static std::string getLevelStr();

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
    void start() override;
    void onDestroy() override;

private:
    engine::Coroutine leaveCheck();
};

}  // namespace game
