// VibrationDevice: the phone's vibrator through the page's navigator.vibrate, where the
// browser has it (desktop browsers and iOS Safari do not).
#pragma once

#include <memory>

#include "engine/platform/Haptics.h"

namespace engine::web {

class VibrationDevice : public HapticDevice {
public:
    // The device, or null when the browser cannot vibrate.
    static std::unique_ptr<VibrationDevice> open();

    // The browser's vibration has no strength: a weak one is kept shorter.
    void rumble(float strength, int milliseconds) override;
};

}  // namespace engine::web
