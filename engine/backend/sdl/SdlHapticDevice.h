// SdlHapticDevice: vibration through SDL's haptic subsystem (a rumble device, or the phone's
// vibrator on mobile ports).
#pragma once

#include <memory>

#include "engine/platform/Haptics.h"

namespace engine::sdl {

class SdlHapticDevice : public HapticDevice {
public:
    // The first haptic device that can rumble, or null when there is none.
    static std::unique_ptr<SdlHapticDevice> openFirst();
    ~SdlHapticDevice() override;

    void rumble(float strength, int milliseconds) override;

private:
    explicit SdlHapticDevice(void* haptic) : device(haptic) {}
    void* device;
};

}  // namespace engine::sdl
