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
    // Authored.
    float reviveTimeout = 5.f;
    float delayNoThanksBtnAppear = 1.f;
    // The countdown bar; its fill shows the time left.
    engine::Ref<engine::Image> progressBarObject;
    // Found at creation: the last direct children named "ExtraBlocksBtn…" and "NoThanksBtn…".
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Button> noThanksBtn;
    float timeSecShowBar = 5.f;
    float timerElapsedSec = 0.f;
    // The popup has grown in; the countdown runs only while set.
    bool isFullShow = false;
    // A button was pressed; the delayed reveal of the refuse button is skipped.
    bool isGoingToHide = false;
    // Called 0.2 s after the countdown runs out.
    std::function<void()> onTimerEndHandler;

    static inline engine::Ref<ReviveScreen> current;
    static void Activate();
    static void Deactivate();

    void animateShow();
    void animateHide();
    void deactivate();
    void onNoThanksBtnClick();
    void onReviveBtnClick();
    // Asks the ads facade for the rewarded ad; a refusal counts as a failed ad.
    virtual void reviveRewardedAdStart();
    void onReviveRewardedAdSuccess();
    void onReviveRewardedAdFail();
    // The loss goes on.
    virtual void onCancelRevive();

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void setButtonsEnabled(bool isEnabled);
    void setBarFill(float fill);
    // Pulses a button (x1.3, there and back), then runs `then`.
    void pulse(engine::Button* target, std::function<void()> then);
};

}  // namespace game
