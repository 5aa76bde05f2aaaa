// Haptics: the device that plays vibration feedback, when the platform has one. The window
// backend installs SDL's haptic device; without one, requests are ignored.
#pragma once

#include <memory>

namespace engine {

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // strength 0..1 for `milliseconds`.
    virtual void rumble(float strength, int milliseconds) = 0;
};

class Haptics {
public:
    static bool isAvailable();
    static void rumble(float strength, int milliseconds);
    static void setDevice(std::unique_ptr<HapticDevice> device);
};

}  // namespace engine
