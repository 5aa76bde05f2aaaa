// ReviveScreen: the timed revive offer after a loss: grows in, counts down, shows a refuse
// button after a delay, and asks the ads facade for a rewarded ad.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class Button;
}  // namespace engine

namespace game {

class ReviveScreen : public engine::Cloneable<ReviveScreen> {
public:
    float reviveTimeout = 5.f;
    float delayNoThanksBtnApear = 1.f;
    engine::Ref<engine::Image> progressBarObject;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Button> noThanksBtn;
    float timeSecShowBar = 5.f;
    float timerElapsedSec = 0.f;
    bool isFullShow = false;
    bool isGoingToHide = false;
    std::function<void()> onTimerEndHandler;

    static inline engine::Ref<ReviveScreen> current;
    static void Activate();
    static void Deactivate();

    void animateShow();
    void animateHide();
    void deactivate();
    void onNoThanksBtnClick();
    void onReviveBtnClick();
    void reviveRewardedAdStart();
    void onReviveRewardedAddSuccess();
    void onReviveRewardedAddFail();
    void onCancelRevive();

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
