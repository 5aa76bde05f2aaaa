/*
 * Turns a rumble into a browser vibration, with strength expressed as duration.
 */
#include "engine/backend/web/VibrationDevice.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

EM_JS(int, pageCanVibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });
EM_JS(void, pageVibrate, (int milliseconds), { navigator.vibrate(milliseconds); });

namespace engine::web {

std::unique_ptr<VibrationDevice> VibrationDevice::open() {
    if (!pageCanVibrate()) return nullptr;
    return std::make_unique<VibrationDevice>();
}

void VibrationDevice::rumble(float strength, int milliseconds) {
    float s = std::clamp(strength, 0.f, 1.f);
    // Strength 0 keeps 40 % of the time and 1 all of it: 100 ms at 0.5 becomes 70. A result of 0
    // is not sent, since vibrate(0) would stop a running vibration.
    int ms = int(std::lround(float(std::max(0, milliseconds)) * (0.4f + 0.6f * s)));
    if (ms > 0) pageVibrate(ms);
}

}  // namespace engine::web
