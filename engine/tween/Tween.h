// Tween: a handle to one tween of a value (or a delayed call). Created by the functions of
// engine/tween/TweenEngine.h.
#pragma once

#include "engine/math/Math.h"
#include "engine/tween/TweenControl.h"

namespace engine::tween {

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::HandleId handle) : TweenControl(handle) {}

    // Swaps the ends: starts from the given end value and tweens to the current value
    // ("scale(t, Vec3(0.0001f), d).from()" grows to the current scale). The target takes the
    // start value at once. Must come before the tween first updates.
    Tween& from();
    // Starts from `value` (counted from the current value when `isRelative`) instead of the
    // current value and tweens to the given end value; the target takes `value` at once. Rotation
    // tweens take Euler angles or a quaternion; a float on a vector tween applies to every axis.
    Tween& from(float value, bool isRelative = false);
    Tween& from(const Vec3& value, bool isRelative = false);
    Tween& from(const Quat& value, bool isRelative = false);
    Tween& from(const Color& value, bool isRelative = false);
};

}  // namespace engine::tween
