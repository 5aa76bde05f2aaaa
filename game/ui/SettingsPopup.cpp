#include "game/ui/SettingsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ToggleButton.h"
#include "game/common/SceneObjectHelper.h"
#include "game/services/VibrationController.h"
#include "game/ui/GDPRPopUp.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetSettings([] { SettingsPopup::current = nullptr; });
constexpr float kFadeSeconds = 0.3f;

engine::CanvasGroup* groupOf(engine::GameObject* go) {
    auto* group = go->getComponent<engine::CanvasGroup>();
    return group ? group : go->addComponent<engine::CanvasGroup>();
}

void enableButton(const engine::Ref<engine::Button>& b, bool isEnabled) {
    if (b) b->setEnabled(isEnabled);
}

void hide(const engine::Ref<engine::Button>& b) {
    if (b) b->gameObject()->setActive(false);
}
}  // namespace

void SettingsPopup::Activate(bool animateFade, Callback closeCallback) {
    if (SettingsPopup* p = current.get()) p->activate(animateFade, std::move(closeCallback));
}

void SettingsPopup::Close(bool animateFade) {
    if (SettingsPopup* p = current.get()) p->closeWindow(animateFade);
}

bool SettingsPopup::IsActive() {
    return current && current->isActive;
}

void SettingsPopup::awake() {
    current = this;
    gameObject()->setActive(false);
}

void SettingsPopup::activate(bool animateFade, Callback callback) {
    if (isActive) return;
    isActive = true;
    closeCallback = std::move(callback);
    gameObject()->setActive(true);
    if (!inited) setUp();
    if (animateFade) {
        engine::CanvasGroup* group = groupOf(gameObject());
        group->setAlpha(0.f);
        engine::tween::fade(group, 1.f, kFadeSeconds)
            .setEase(engine::tween::Ease::Linear)
            .setIgnoreTimeScale();
    }
    enableButton(privacyAndPolicyBtn, true);
    enableButton(closeBtn, true);
    hide(vibrateBtn);
    hide(soundBtn);
    hide(ambienceBtn);
}

void SettingsPopup::closeWindow(bool animateFade) {
    if (!isActive || isClosing) return;
    isClosing = true;
    auto finish = [this] {
        Callback callback = std::move(closeCallback);
        closeCallback = nullptr;
        if (callback) callback();
    };
    if (!animateFade) {
        gameObject()->setActive(false);
        finish();
        isClosing = false;
        isActive = false;
        return;
    }
    engine::CanvasGroup* group = groupOf(gameObject());
    // A fade-in still running would fight the fade-out.
    engine::tween::killTarget(group);
    engine::tween::fade(group, 0.f, kFadeSeconds)
        .setEase(engine::tween::Ease::Linear)
        .setIgnoreTimeScale()
        .onComplete([this, group, finish] {
            engine::Ref<SettingsPopup> self(this);
            finish();
            if (!self) return;
            group->setAlpha(1.f);
            gameObject()->setActive(false);
            isActive = false;
            isClosing = false;
        });
}

void SettingsPopup::disableWindowButtons() {
    enableButton(privacyAndPolicyBtn, false);
    enableButton(closeBtn, false);
}

void SettingsPopup::setUp() {
    inited = true;
    if (engine::GameObject* ios = SceneObjectHelper::getChildByName(gameObject(), "IOS_CONT"))
        ios->setActive(false);
    engine::GameObject* android = SceneObjectHelper::getChildByName(gameObject(), "Android_CONT");
    engine::GameObject* buttons = SceneObjectHelper::getChildByName(android, "Buttons");

    privacyAndPolicyBtn =
        SceneObjectHelper::getChildComponentByName<engine::Button>(buttons, "PrivacyPolicyBtn");
    if (privacyAndPolicyBtn) {
        privacyAndPolicyBtn->onClick().add([this] {
            GDPRPopUp::Activate(true, nullptr);
            disableWindowButtons();
            closeWindow(true);
        });
        privacyAndPolicyBtn->gameObject()->setActive(true);
    }

    closeBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(android, "CloseBtn");
    if (closeBtn) {
        closeBtn->onClick().add([this] {
            disableWindowButtons();
            closeWindow(true);
        });
    }

    vibrateBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(buttons, "VibrateBtn");
    if (vibrateBtn && !vibrateBtn->gameObject()->activeInHierarchy()) vibrateBtn = nullptr;
    if (vibrateBtn) {
        vibrateBtn->onClick().add([this] {
            VibrationController::setVibrationOn(!VibrationController::VibrationOn());
            refreshVibrationControls();
        });
        refreshVibrationControls();
    }

    soundBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(buttons, "SoundBtn");
    if (soundBtn) soundBtn->onClick().add([] {});
    ambienceBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(buttons, "AmbienceBtn");
    if (ambienceBtn) ambienceBtn->onClick().add([] {});

    auto usable = [](engine::ToggleButton* t) { return t && t->gameObject()->activeInHierarchy(); };
    soundsToggleBtn =
        SceneObjectHelper::getChildComponentByName<engine::ToggleButton>(buttons, "SoundSwitch");
    if (usable(soundsToggleBtn.get())) soundSwitchListener = soundsToggleBtn->onClick().add([](bool) {});
    ambienceToggleBtn =
        SceneObjectHelper::getChildComponentByName<engine::ToggleButton>(buttons, "AmbienceSwitch");
    if (usable(ambienceToggleBtn.get()))
        ambienceSwitchListener = ambienceToggleBtn->onClick().add([](bool) {});
    hapticToggleBtn =
        SceneObjectHelper::getChildComponentByName<engine::ToggleButton>(buttons, "HapticSwitch");
    if (usable(hapticToggleBtn.get())) {
        hapticSwitchListener =
            hapticToggleBtn->onClick().add([](bool isOn) { VibrationController::setVibrationOn(isOn); });
        refreshVibrationControls();
    }
}

void SettingsPopup::refreshVibrationControls() {
    const bool isOn = VibrationController::VibrationOn();
    if (engine::Button* b = vibrateBtn.get()) {
        engine::Transform* t = b->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* child = t->child(i)->gameObject();
            if (child->name() == "EnabledState") child->setActive(isOn);
            if (child->name() == "DisabledState") child->setActive(!isOn);
        }
    }
    if (engine::ToggleButton* s = hapticToggleBtn.get()) s->setIsOn(isOn);
}

void SettingsPopup::onDestroy() {
    if (soundsToggleBtn && soundSwitchListener) soundsToggleBtn->onClick().remove(soundSwitchListener);
    if (ambienceToggleBtn && ambienceSwitchListener)
        ambienceToggleBtn->onClick().remove(ambienceSwitchListener);
    if (hapticToggleBtn && hapticSwitchListener) hapticToggleBtn->onClick().remove(hapticSwitchListener);
}

void SettingsPopup::remapRefs(engine::RefRemap& map) {
    map(privacyAndPolicyBtn);
    map(closeBtn);
    map(vibrateBtn);
    map(soundBtn);
    map(ambienceBtn);
    map(soundsToggleBtn);
    map(ambienceToggleBtn);
    map(hapticToggleBtn);
}

}  // namespace game
