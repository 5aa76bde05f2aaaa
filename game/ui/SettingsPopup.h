// SettingsPopup: the settings window: vibration switch (stored), sound and ambience
// switches, the privacy button that opens the consent popup, and a close button.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class ToggleButton;
}  // namespace engine

namespace game {

class SettingsPopup : public engine::Cloneable<SettingsPopup> {
public:
    using Callback = std::function<void()>;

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
    // The window is open.
    bool isActive = false;
    Callback closeCallback;
    bool isClosing = false;

    static inline engine::Ref<SettingsPopup> current;
    static void Activate(bool animateFade, Callback closeCallback);
    static void Close(bool animateFade);
    static bool IsActive();

    // Opens (set-up at the first open; fading in over 0.3 s real time when asked); ignored while open.
    void activate(bool animateFade, Callback closeCallback);
    // Closes, then calls the close callback once; ignored unless open and not closing.
    void closeWindow(bool animateFade);

protected:
    void awake() override;
    void onDestroy() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void setUp();
    void refreshVibrationControls();
    void disableWindowButtons();

    int soundSwitchListener = 0;
    int ambienceSwitchListener = 0;
    int hapticSwitchListener = 0;
};

}  // namespace game
