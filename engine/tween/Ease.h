// Ease: the easing functions of the tween engine (Robert Penner's in / out / in-out families).
#pragma once

#include <cstdint>

namespace engine::tween {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How far the back eases swing past their ends.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Maps progress t (0..1) through the ease. Every ease maps 0 to 0 and 1 to 1; back and elastic
// leave 0..1 in between. `overshoot` applies to the back eases only.
float evaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine::tween
