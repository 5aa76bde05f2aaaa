// SettingsPopup: the settings window: vibration switch (stored), sound and ambience
// switches, the privacy button that opens the consent popup, and a close button.
#pragma once

#include "game/ui/FadingWindow.h"

namespace engine {
class Button;
class ToggleButton;
}  // namespace engine

namespace game {

class SettingsPopup : public engine::Cloneable<SettingsPopup, FadingWindow> {
public:
    SettingsPopup() { isReopenable = true; }

    engine::Ref<engine::Button> privacyAndPolicyBtn;
    engine::Ref<engine::Button> closeBtn;
    // Forgotten at set-up when it is not active in the hierarchy.
    engine::Ref<engine::Button> vibrateBtn;
    engine::Ref<engine::Button> soundBtn;
    engine::Ref<engine::Button> ambienceBtn;
    engine::Ref<engine::ToggleButton> soundsToggleBtn;
    engine::Ref<engine::ToggleButton> ambienceToggleBtn;
    engine::Ref<engine::ToggleButton> hapticToggleBtn;
    // Set-up done (at the first open).
    bool inited = false;

    static inline engine::Ref<SettingsPopup> current;
    static void Activate(bool animateFade, Callback closeCallback);
    static void Close(bool animateFade);
    static bool IsActive();

protected:
    void awake() override;
    // Set-up at the first open; the window's buttons work again at every open.
    void onOpen() override;
    void onDestroy() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void setUp();
    void refreshVibrationControls();
    void refreshSwitches();
    void disableWindowButtons();

    int soundSwitchListener = 0;
    int ambienceSwitchListener = 0;
    int hapticSwitchListener = 0;
};

}  // namespace game
