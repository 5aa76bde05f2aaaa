/*
 * Connects the settings controls to the stored sound, ambience and vibration switches. The static
 * calls go through `current`, which awake sets before hiding the object. Controls are looked up by
 * name and hooked at the first open, and every open then reads the stored values back into the
 * switches. Clicks on the switches write to GameSounds or VibrationController, and the listener
 * ids are kept so that onDestroy can unhook them.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/Button.h"
#include "engine/ui/ToggleButton.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/services/GameSounds.h"
#include "game/services/VibrationController.h"
#include "game/ui/GDPRPopUp.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetSettings([] { SettingsPopup::current = nullptr; });
void enableButton(const engine::Ref<engine::Button>& b, bool isEnabled) {
    if (b) b->setEnabled(isEnabled);
}

void hide(const engine::Ref<engine::Button>& b) {
    if (b) b->gameObject()->setActive(false);
}
}  // namespace

void SettingsPopup::Activate(bool animateFade, Callback closeCallback) {
    // With no popup present the request is dropped, and closeCallback is not run.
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
    // Lookup waits for the first open, since setUp tests activeInHierarchy, which is false for
    // everything under an inactive window.
    gameObject()->setActive(false);
}

void SettingsPopup::onOpen() {
    // Must come before the calls below, which work on references that setUp fills in. Hiding the
    // vibrate button first would also make setUp take it for one switched off in the scene.
    if (!inited) setUp();
    refreshSwitches();
    // Both closing paths disable these buttons, so a reopened window has to enable them again.
    enableButton(privacyAndPolicyBtn, true);
    enableButton(closeBtn, true);
    hide(vibrateBtn);
    hide(soundBtn);
    hide(ambienceBtn);
}

void SettingsPopup::disableWindowButtons() {
    enableButton(privacyAndPolicyBtn, false);
    enableButton(closeBtn, false);
}

void SettingsPopup::setUp() {
    inited = true;
    // The iOS container is switched off, and the controls are searched for under the Android one,
    // so controls of the same name in the iOS container are not picked up.
    if (engine::GameObject* ios =
            SceneObjectHelper::getChildByName(gameObject(), GameSceneNames::kIosContainer))
        ios->setActive(false);
    engine::GameObject* android =
        SceneObjectHelper::getChildByName(gameObject(), GameSceneNames::kAndroidContainer);
    engine::GameObject* buttons = SceneObjectHelper::getChildByName(android, GameSceneNames::kButtons);

    privacyAndPolicyBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(
        buttons, GameSceneNames::kPrivacyPolicyBtn);
    if (privacyAndPolicyBtn) {
        privacyAndPolicyBtn->onClick().add([this] {
            GDPRPopUp::Activate(true, nullptr);
            // The buttons are disabled before the fade starts, so a second press while the window
            // closes does not open the consent popup again.
            disableWindowButtons();
            closeWindow(true);
        });
        privacyAndPolicyBtn->gameObject()->setActive(true);
    }

    closeBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(android, GameSceneNames::kCloseBtn);
    if (closeBtn) {
        closeBtn->onClick().add([this] {
            disableWindowButtons();
            closeWindow(true);
        });
    }

    vibrateBtn =
        SceneObjectHelper::getChildComponentByName<engine::Button>(buttons, GameSceneNames::kVibrateBtn);
    // Dropping the reference skips both the click handler here and the state update in
    // refreshVibrationControls.
    if (vibrateBtn && !vibrateBtn->gameObject()->activeInHierarchy()) vibrateBtn = nullptr;
    if (vibrateBtn) {
        vibrateBtn->onClick().add([this] {
            // Flips the stored value, then redraws from it, which also moves the haptic switch so
            // that the two controls agree.
            VibrationController::setVibrationOn(!VibrationController::VibrationOn());
            refreshVibrationControls();
        });
        refreshVibrationControls();
    }

    soundBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(buttons, GameSceneNames::kSoundBtn);
    if (soundBtn) soundBtn->onClick().add([] {});
    ambienceBtn =
        SceneObjectHelper::getChildComponentByName<engine::Button>(buttons, GameSceneNames::kAmbienceBtn);
    if (ambienceBtn) ambienceBtn->onClick().add([] {});

    // A switch that is not active gets no listener, but unlike the vibrate button it keeps its
    // reference, so refreshSwitches still updates it. Its listener id stays 0, which onDestroy
    // reads as nothing to remove.
    auto usable = [](engine::ToggleButton* t) { return t && t->gameObject()->activeInHierarchy(); };
    soundsToggleBtn = SceneObjectHelper::getChildComponentByName<engine::ToggleButton>(
        buttons, GameSceneNames::kSoundSwitch);
    if (usable(soundsToggleBtn.get()))
        soundSwitchListener = soundsToggleBtn->onClick().add([](bool isOn) { GameSounds::setSoundOn(isOn); });
    ambienceToggleBtn = SceneObjectHelper::getChildComponentByName<engine::ToggleButton>(
        buttons, GameSceneNames::kAmbienceSwitch);
    if (usable(ambienceToggleBtn.get()))
        ambienceSwitchListener =
            ambienceToggleBtn->onClick().add([](bool isOn) { GameSounds::setAmbienceOn(isOn); });
    hapticToggleBtn = SceneObjectHelper::getChildComponentByName<engine::ToggleButton>(
        buttons, GameSceneNames::kHapticSwitch);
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
        // The button shows its state through two children, of which one is active at a time: with
        // vibration on, "EnabledState" is shown and "DisabledState" hidden. Children with other
        // names are left as they are.
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* child = t->child(i)->gameObject();
            if (child->name() == "EnabledState") child->setActive(isOn);
            if (child->name() == "DisabledState") child->setActive(!isOn);
        }
    }
    if (engine::ToggleButton* s = hapticToggleBtn.get()) s->setIsOn(isOn);
}

// Every open shows the stored switches, whatever changed them since.
void SettingsPopup::refreshSwitches() {
    if (engine::ToggleButton* s = soundsToggleBtn.get()) s->setIsOn(GameSounds::SoundOn());
    if (engine::ToggleButton* s = ambienceToggleBtn.get()) s->setIsOn(GameSounds::AmbienceOn());
    refreshVibrationControls();
}

void SettingsPopup::onDestroy() {
    // Both tests are needed: the switch may already be gone, or may never have been given a
    // listener.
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
