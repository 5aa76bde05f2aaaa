/*
 * Builds tweens for a transform's position, rotation and scale. The public functions pick a
 * channel and pass through a small helper for their kind of motion, and all of these end in make,
 * which creates a tweener record in the TweenModule and fills it in. Nothing is read from the
 * transform here: the record holds the end value as given, and TweenChannels::capture works out
 * the real start and end later. If no record can be made, the caller receives a default Tween.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenModule.h"

namespace engine::tween {

using detail::Channel;
using detail::Kind;
using detail::TweenRecord;
using detail::ValueKind;

namespace {

// Returns null when there is no transform, with a warning, or no module, silently. Helpers that
// set more fields must therefore check the result first.
TweenRecord* make(Transform* t, Channel channel, int8_t axis, ValueKind kind, const Vec4& endValue,
                  float duration) {
    if (!t) {
        Log::warning("Tween: a transform tween needs a transform");
        return nullptr;
    }
    TweenModule* m = TweenModule::instance();
    if (!m) return nullptr;
    TweenRecord& r = m->create(Kind::Tweener, t, duration);
    r.valueKind = kind;
    r.channel = channel;
    r.axis = axis;
    r.end = endValue;
    r.subject = t;
    return &r;
}

Tween handle(const TweenRecord* r) {
    return r ? Tween(TweenModule::handleOf(*r)) : Tween();
}

// Axis -1 marks a tween of all three components, which are then read and written together.
Tween vector(Transform* t, Channel channel, const Vec3& endValue, float duration) {
    return handle(make(t, channel, -1, ValueKind::Linear, Vec4(endValue, 0.f), duration));
}

// The value goes into x whichever axis is driven, and the index says where it belongs. moveY to 5
// stores (5, 0, 0, 0) with axis 1, and the write puts x into the y component.
Tween axis(Transform* t, Channel channel, int8_t axis, float endValue, float duration) {
    return handle(make(t, channel, axis, ValueKind::Linear, Vec4(endValue, 0.f, 0.f, 0.f), duration));
}

// Fast interpolates between two quaternions, so whole turns vanish. The other two modes keep the
// angles as numbers until each write, so 720 degrees stays two turns.
Tween rotation(Transform* t, Channel channel, const Vec3& euler, float duration, RotateMode mode) {
    ValueKind kind = mode == RotateMode::Fast            ? ValueKind::Slerp
                     : mode == RotateMode::FastBeyond360 ? ValueKind::EulerLerp
                                                         : ValueKind::AxisAdd;
    TweenRecord* r = make(t, channel, -1, kind, Vec4(euler, 0.f), duration);
    // Tells resolveValue that the end value of a Slerp tween holds angles; without it x, y and z
    // would be taken as parts of a quaternion.
    if (r) r->isEulerInput = true;
    return handle(r);
}

Tween punch(Transform* t, Channel channel, const Vec3& amount, float duration, int vibrato,
            float elasticity) {
    TweenRecord* r = make(t, channel, -1, ValueKind::Punch, Vec4(amount, 0.f), duration);
    if (r) {
        // Turns a rate into a total: 10 per second over 0.5 seconds gives 5 half-swings, while 0.1
        // seconds gives 1, raised to 2 so that there is a swing out and one back. The duration
        // comes from the record, not from the argument.
        r->count = std::max(2, int(std::lround(float(std::max(0, vibrato)) * r->duration)));
        // Above 1 the swings back would outgrow the outward ones, and below 0 they would go to the
        // same side.
        r->param = std::clamp(elasticity, 0.f, 1.f);
    }
    return handle(r);
}

Tween hop(Transform* t, Channel channel, const Vec3& endValue, float power, int numJumps, float duration) {
    TweenRecord* r = make(t, channel, -1, ValueKind::Jump, Vec4(endValue, 0.f), duration);
    if (r) {
        r->param = power;
        // Zero jumps would flatten the arc into a straight path, because hopHeight multiplies
        // progress by this count.
        r->count = std::max(1, numJumps);
    }
    return handle(r);
}

}  // namespace

Tween move(Transform* t, const Vec3& endValue, float duration) {
    return vector(t, Channel::Position, endValue, duration);
}
// Each write reads the current position again and replaces a single component, so tweens on
// different axes of one transform can run together.
Tween moveX(Transform* t, float endValue, float duration) {
    return axis(t, Channel::Position, 0, endValue, duration);
}
Tween moveY(Transform* t, float endValue, float duration) {
    return axis(t, Channel::Position, 1, endValue, duration);
}
Tween moveZ(Transform* t, float endValue, float duration) {
    return axis(t, Channel::Position, 2, endValue, duration);
}

Tween localMove(Transform* t, const Vec3& endValue, float duration) {
    return vector(t, Channel::LocalPosition, endValue, duration);
}
Tween localMoveX(Transform* t, float endValue, float duration) {
    return axis(t, Channel::LocalPosition, 0, endValue, duration);
}
Tween localMoveY(Transform* t, float endValue, float duration) {
    return axis(t, Channel::LocalPosition, 1, endValue, duration);
}
Tween localMoveZ(Transform* t, float endValue, float duration) {
    return axis(t, Channel::LocalPosition, 2, endValue, duration);
}

Tween rotate(Transform* t, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    return rotation(t, Channel::Rotation, eulerDegrees, duration, mode);
}
// With LocalAxisAdd the turn is multiplied on the right of the start rotation for both the world
// and the local channel, so it is about the object's own axes in either case.
Tween localRotate(Transform* t, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    return rotation(t, Channel::LocalRotation, eulerDegrees, duration, mode);
}

// The Euler flag stays unset, so the four numbers are taken as a quaternion. It need not have unit
// length, since capture normalises it.
Tween rotateQuaternion(Transform* t, const Quat& endValue, float duration) {
    return handle(make(t, Channel::Rotation, -1, ValueKind::Slerp, detail::toVec4(endValue), duration));
}
Tween localRotateQuaternion(Transform* t, const Quat& endValue, float duration) {
    return handle(make(t, Channel::LocalRotation, -1, ValueKind::Slerp, detail::toVec4(endValue), duration));
}

Tween scale(Transform* t, const Vec3& endValue, float duration) {
    return vector(t, Channel::LocalScale, endValue, duration);
}
// All three axes go to the same number, so a scale of (1, 2, 1) tweened to 3 ends as (3, 3, 3) and
// loses its proportions.
Tween scale(Transform* t, float endValue, float duration) {
    return vector(t, Channel::LocalScale, Vec3(endValue), duration);
}
Tween scaleX(Transform* t, float endValue, float duration) {
    return axis(t, Channel::LocalScale, 0, endValue, duration);
}
Tween scaleY(Transform* t, float endValue, float duration) {
    return axis(t, Channel::LocalScale, 1, endValue, duration);
}
Tween scaleZ(Transform* t, float endValue, float duration) {
    return axis(t, Channel::LocalScale, 2, endValue, duration);
}

// The amount is an offset from the start scale, not a target. With a start of 1, an amount of 0.2,
// 10 half-swings and elasticity 1, the first peaks are 1.2 and then 0.82.
Tween punchScale(Transform* t, const Vec3& amount, float duration, int vibrato, float elasticity) {
    return punch(t, Channel::LocalScale, amount, duration, vibrato, elasticity);
}
Tween punchPosition(Transform* t, const Vec3& amount, float duration, int vibrato, float elasticity) {
    return punch(t, Channel::LocalPosition, amount, duration, vibrato, elasticity);
}

Tween jump(Transform* t, const Vec3& endValue, float power, int numJumps, float duration) {
    return hop(t, Channel::Position, endValue, power, numJumps, duration);
}
// The height is added to the y of the local position, so under a tilted parent the hops tilt with
// it.
Tween localJump(Transform* t, const Vec3& endValue, float power, int numJumps, float duration) {
    return hop(t, Channel::LocalPosition, endValue, power, numJumps, duration);
}

}  // namespace engine::tween
