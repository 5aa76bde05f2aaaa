/*
 * Runs a popup that ends in either a revive or the loss going on. Activate reaches the instance
 * through `current`; animateShow arms the screen, and the end of the grow-in sets isFullShow,
 * which lets update drain the bar. Running out of time or pressing a button clears that flag, so
 * one outcome stops the others. Refusal and timeout lead to onCancelRevive, while the revive
 * button asks for an ad whose result picks between GameController::Revive and the same cancel.
 */
#include "game/ui/ReviveScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/common/GameSceneNames.h"
#include "game/level/GameController.h"
#include "game/services/APIManager.h"

namespace game {

namespace tw = engine::tween;

namespace {
engine::ProcessState::Registrar resetRevive([] { ReviveScreen::current = nullptr; });

// The popup's grow-in and shrink-out.
constexpr const char* kShowHideId = "EB_C";
// Button pulses, the refuse button's reveal and the timer-end call.
constexpr const char* kStepsId = "EB_NC";
}  // namespace

void ReviveScreen::Activate() {
    if (ReviveScreen* r = current.get()) r->animateShow();
}

void ReviveScreen::Deactivate() {
    if (ReviveScreen* r = current.get()) r->animateHide();
}

void ReviveScreen::awake() {
    current = this;
    timeSecShowBar = reviveTimeout;
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->child(i)->gameObject();
        if (child->name().starts_with(GameSceneNames::kNoThanksBtnPrefix))
            noThanksBtn = child->getComponent<engine::Button>();
        if (child->name().starts_with(GameSceneNames::kReviveBtnPrefix))
            button = child->getComponent<engine::Button>();
    }
    if (noThanksBtn) {
        noThanksBtn->gameObject()->setActive(false);
        noThanksBtn->onClick().add([this] { onNoThanksBtnClick(); });
    }
    if (button) button->onClick().add([this] { onReviveBtnClick(); });
    // Comes last: `current` is already set, so Activate can still find the screen while its object
    // is inactive.
    deactivate();
}

void ReviveScreen::deactivate() {
    isFullShow = false;
    if (button) button->setEnabled(false);
    gameObject()->setActive(false);
}

void ReviveScreen::animateShow() {
    isGoingToHide = false;
    // Completing a shrink still in progress restores the full scale before it is read below;
    // otherwise the popup would grow to a shrunken size. Pending steps are dropped instead, so an
    // old click or timeout does not act on the new show.
    tw::killById(kShowHideId, true);
    tw::killById(kStepsId, false);
    // Completing a grow-in still running from an earlier show must not start this countdown early.
    isFullShow = false;
    // Set again at every show, because the timer-end call empties it.
    onTimerEndHandler = [this] { onCancelRevive(); };

    if (progressBarObject) progressBarObject->gameObject()->setActive(true);
    if (button) button->setEnabled(true);
    gameObject()->setActive(true);

    engine::Transform* t = transform();
    const engine::Vec3 s = t->localScale();
    t->setLocalScale({0.2f, 0.2f, s.z});
    tw::scale(t, s, 0.3f).setEase(tw::Ease::OutBack).setId(kShowHideId).onComplete([this] {
        isFullShow = true;
    });

    if (noThanksBtn) {
        noThanksBtn->gameObject()->setActive(false);
        // The delay counts from the start of the show, not from the end of the grow-in. With the
        // defaults the refuse button appears at 1 s, about 0.7 s into the countdown that starts at
        // 0.3 s.
        tw::delayedCall(this, delayNoThanksBtnAppear, [this] {
            engine::Button* refuse = noThanksBtn.get();
            if (isGoingToHide || !refuse) return;
            refuse->gameObject()->setActive(true);
            refuse->setEnabled(true);
            engine::Transform* bt = refuse->transform();
            const engine::Vec3 bs = bt->localScale();
            bt->setLocalScale({0.05f, 0.05f, bs.z});
            tw::scale(bt, bs, 0.3f).setEase(tw::Ease::OutBack);
        }).setId(kStepsId);
    }
    timerElapsedSec = 0.f;
    setBarFill(1.f);
}

void ReviveScreen::update() {
    if (!isFullShow) return;
    // Percentage of time left: with 5 s in total and 2 s elapsed it is 60, which gives a fill of
    // 0.6.
    const float left = (timeSecShowBar - timerElapsedSec) / timeSecShowBar * 100.f;
    setBarFill(std::clamp(left / 100.f, 0.f, 1.f));
    if (left <= 0.f) {
        // animateHide clears isFullShow, so this branch is entered once per show.
        animateHide();
        if (onTimerEndHandler) {
            tw::delayedCall(this, 0.2f, [this] {
                // The handler is moved out before it runs, so a handler that shows the screen
                // again does not have its newly set one wiped afterwards.
                std::function<void()> handler = std::move(onTimerEndHandler);
                onTimerEndHandler = nullptr;
                if (handler) handler();
            }).setId(kStepsId);
        }
    } else {
        timerElapsedSec += engine::Time::deltaTime();
    }
}

void ReviveScreen::pulse(engine::Button* target, std::function<void()> then) {
    if (!target) return;
    engine::Transform* t = target->transform();
    const engine::Vec3 s = t->localScale();
    tw::scale(t, engine::Vec3(s.x * 1.3f, s.y * 1.3f, s.z), 0.17f)
        .setLoops(2, tw::LoopType::Yoyo)
        .setEase(tw::Ease::InBack)
        .setId(kStepsId)
        .onComplete(std::move(then));
}

void ReviveScreen::onNoThanksBtnClick() {
    pulse(noThanksBtn.get(), [this] {
        onCancelRevive();
        animateHide();
    });
    // Set while the pulse is still playing: the countdown stops at once, so a timeout cannot
    // cancel a second time, and the buttons take no further press.
    isGoingToHide = true;
    setButtonsEnabled(false);
    isFullShow = false;
    setBarFill(0.f);
}

void ReviveScreen::onReviveBtnClick() {
    setButtonsEnabled(false);
    pulse(button.get(), [this] {
        reviveRewardedAdStart();
        animateHide();
    });
    isGoingToHide = true;
    isFullShow = false;
    setBarFill(0.f);
}

void ReviveScreen::reviveRewardedAdStart() {
    // The ad's callbacks may come after this screen is gone, so they test a Ref instead of relying
    // on `this`.
    engine::Ref<ReviveScreen> self(this);
    bool isStarted = APIManager::ShowRewardedAd(
        [self] {
            if (self) self->onReviveRewardedAdSuccess();
        },
        [self] {
            if (self) self->onReviveRewardedAdFail();
        },
        "continue_play_rew");
    if (!isStarted) onReviveRewardedAdFail();
}

void ReviveScreen::onReviveRewardedAdSuccess() {
    GameController::Revive();
    animateHide();
}

void ReviveScreen::onReviveRewardedAdFail() {
    // The wait outlasts the 0.2 s shrink, so after an ad refused at once the loss goes on only
    // when the popup has gone.
    tw::delayedCall(this, 0.3f, [this] { onCancelRevive(); });
}

void ReviveScreen::onCancelRevive() {
    GameController::OnCancelRevive();
}

void ReviveScreen::animateHide() {
    if (button) button->setEnabled(false);
    isFullShow = false;
    engine::Transform* t = transform();
    // The scale is remembered and put back once hidden, since the next animateShow takes the
    // current scale as its target.
    const engine::Vec3 s = t->localScale();
    tw::scale(t, 0.01f, 0.2f).setEase(tw::Ease::InBack).setId(kShowHideId).onComplete([this, s] {
        transform()->setLocalScale(s);
        deactivate();
    });
}

void ReviveScreen::setButtonsEnabled(bool isEnabled) {
    if (button) button->setEnabled(isEnabled);
    if (noThanksBtn) noThanksBtn->setEnabled(isEnabled);
}

void ReviveScreen::setBarFill(float fill) {
    if (progressBarObject) progressBarObject->setFillAmount(fill);
}

void ReviveScreen::remapRefs(engine::RefRemap& map) {
    map(progressBarObject);
    map(button);
    map(noThanksBtn);
}

}  // namespace game
