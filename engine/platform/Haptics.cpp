/*
 * Owns the one installed device, so installing another destroys the previous one.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>

namespace engine {

namespace {
std::unique_ptr<HapticDevice>& device() {
    static std::unique_ptr<HapticDevice> d;
    return d;
}
}  // namespace

bool Haptics::isAvailable() {
    return device() != nullptr;
}

void Haptics::rumble(float strength, int milliseconds) {
    // A strength of 1.5 reaches the device as 1, and -20 milliseconds as 0.
    if (device()) device()->rumble(std::clamp(strength, 0.f, 1.f), std::max(0, milliseconds));
}

void Haptics::setDevice(std::unique_ptr<HapticDevice> d) {
    device() = std::move(d);
}

}  // namespace engine
