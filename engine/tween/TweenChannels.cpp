/*
 * Moves values between a tween's record and what it drives, and computes the values in between.
 * capture runs first: it reads the channel and fixes start, end and change, which the value
 * functions then rely on. During playback applyAt asks for the value at an eased progress and
 * applyFinal for the exact end of a loop, and both send the result through write. Values travel as
 * Vec4 throughout; Euler tweens keep angles inside the record and become quaternions on the way
 * out.
 */
#include "engine/tween/TweenChannels.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

using detail::Channel;
using detail::toQuat;
using detail::toVec4;
using detail::TweenRecord;
using detail::ValueKind;
using detail::xyz;

namespace {

// Half-swings alternate sides and shrink linearly; the first reaches the full punch, the
// opposite ones reach `elasticity` of their swing.
Vec3 punchOffset(const Vec3& punch, float progress, int halfSwings, float elasticity) {
    // Returning zero outright at both ends makes the punch finish exactly on the start value,
    // which a computed sine would miss by a rounding error.
    if (progress <= 0.f || progress >= 1.f) return Vec3(0.f);
    // With 4 half-swings, progress 0.375 gives u = 1.5: the middle of swing 1, where the sine is
    // 1. The amplitude is 3/4 and the side is negative, so at elasticity 0.5 the offset is -0.375
    // of the punch.
    double u = double(progress) * halfSwings;
    double k = std::floor(u);
    double amplitude = (halfSwings - k) / halfSwings;
    double side = (int64_t(k) % 2 == 0) ? 1.0 : -double(elasticity);
    return punch * float(std::sin(std::numbers::pi * (u - k)) * amplitude * side);
}

// Height of the hops above the straight path, as a fraction of the jump power.
float hopHeight(float progress, int jumps) {
    if (progress <= 0.f || progress >= 1.f) return 0.f;
    double u = double(progress) * jumps;
    double f = u - std::floor(u);
    // A parabola that is 0 at take-off and landing and 1 halfway. With 2 jumps, progress 0.25 is
    // the top of the first hop and 0.5 is the landing between them.
    return float(4.0 * f * (1.0 - f));
}

Vec4 readVec3(const Vec3& v, int8_t axis) {
    return axis < 0 ? Vec4(v, 0.f) : Vec4(v[axis], 0.f, 0.f, 0.f);
}

Vec3 withAxis(Vec3 base, const Vec4& v, int8_t axis) {
    if (axis < 0) return xyz(v);
    base[axis] = v.x;
    return base;
}

}  // namespace

// The transform channels need a live subject. A custom channel without a getter reports the stored
// start value.
Vec4 TweenChannels::read(const TweenRecord& r) {
    Transform* t = r.subject.get();
    switch (r.channel) {
        case Channel::Custom:
            switch (r.getter.index()) {
                case 1:
                    return Vec4(std::get<1>(r.getter)(), 0.f, 0.f, 0.f);
                case 2:
                    return Vec4(std::get<2>(r.getter)(), 0.f);
                case 3:
                    return toVec4(std::get<3>(r.getter)());
                case 4:
                    return std::get<4>(r.getter)().toVec4();
                default:
                    return r.start;
            }
        case Channel::Position:
            return readVec3(t->position(), r.axis);
        case Channel::LocalPosition:
            return readVec3(t->localPosition(), r.axis);
        case Channel::LocalScale:
            return readVec3(t->localScale(), r.axis);
        case Channel::Rotation:
            return toVec4(t->rotation());
        case Channel::LocalRotation:
            return toVec4(t->localRotation());
    }
    return r.start;
}

void TweenChannels::writeOther(TweenRecord& r, const Vec4& v) {
    switch (r.channel) {
        case Channel::Custom:
            switch (r.setter.index()) {
                case 1:
                    std::get<1>(r.setter)(xyz(v));
                    break;
                case 2:
                    std::get<2>(r.setter)(toQuat(v));
                    break;
                case 3:
                    std::get<3>(r.setter)(Color::fromVec4(v));
                    break;
                // Without a setter the value is dropped.
                default:
                    break;
            }
            return;
        case Channel::Position: {
            Transform* t = r.subject.get();
            // The other two axes are read at the moment of writing, so changes made to them since
            // the last update survive.
            t->setPosition(r.axis < 0 ? xyz(v) : withAxis(t->position(), v, r.axis));
            return;
        }
        case Channel::LocalPosition: {
            Transform* t = r.subject.get();
            t->setLocalPosition(r.axis < 0 ? xyz(v) : withAxis(t->localPosition(), v, r.axis));
            return;
        }
        case Channel::LocalScale: {
            Transform* t = r.subject.get();
            t->setLocalScale(r.axis < 0 ? xyz(v) : withAxis(t->localScale(), v, r.axis));
            return;
        }
        case Channel::Rotation:
            r.subject->setRotation(toQuat(v));
            return;
        case Channel::LocalRotation:
            r.subject->setLocalRotation(toQuat(v));
            return;
    }
}

Vec4 TweenChannels::ownForm(ValueKind kind, const Vec4& channel) {
    return kind == ValueKind::EulerLerp ? Vec4(math::eulerAngles(toQuat(channel)), 0.f) : channel;
}

Vec4 TweenChannels::resolveValue(ValueKind kind, const Vec4& cur, const Vec4& v, bool isRelative,
                                 bool isEuler) {
    // Euler tweens take this path as well, with cur already in angles: 90 plus a relative 720
    // gives 810, and both turns are kept.
    if (kind != ValueKind::Slerp) return isRelative ? cur + v : v;
    Quat q = toQuat(cur);
    Quat to;
    if (isEuler)
        to = math::euler(isRelative ? math::eulerAngles(q) + xyz(v) : xyz(v));
    else
        to = isRelative ? q * toQuat(v) : toQuat(v);
    return toVec4(glm::normalize(to));
}

Vec4 TweenChannels::toChannel(const TweenRecord& r, const Vec4& v) {
    return r.valueKind == ValueKind::EulerLerp ? toVec4(math::euler(xyz(v))) : v;
}

// Changes the meaning of r.end from the value as given to the resolved one. With a current value
// of 2 and a relative 3, start is 2, end 5 and change 3. A second call would resolve the 5 as if
// it were the input, so isValueCaptured records that this is done.
void TweenChannels::capture(TweenRecord& r) {
    Vec4 cur = read(r);
    Vec4 given = r.end;
    switch (r.valueKind) {
        case ValueKind::Linear:
        case ValueKind::Slerp:
        case ValueKind::EulerLerp:
        case ValueKind::Jump:
            r.start = ownForm(r.valueKind, cur);
            r.end = resolveValue(r.valueKind, r.start, given, r.isRelative, r.isEulerInput);
            break;
        case ValueKind::AxisAdd:
            r.start = cur;
            r.end = toVec4(glm::normalize(toQuat(cur) * math::euler(xyz(given))));
            // Here change holds the angles to turn by, not a difference of quaternions, so this
            // case returns before the subtraction below would overwrite it. Punch does the same
            // with its amplitude.
            r.change = given;
            r.isValueCaptured = true;
            return;
        case ValueKind::Punch:
            r.start = cur;
            r.end = cur;
            r.change = given;
            r.isValueCaptured = true;
            return;
        case ValueKind::None:
            break;
    }
    r.change = r.end - r.start;
    r.isValueCaptured = true;
}


Vec4 TweenChannels::otherValueAt(const TweenRecord& r, float e, int increments) {
    switch (r.valueKind) {
        case ValueKind::Linear:
            // Each increment shifts the path by one whole change: start 0, change 10, two
            // increments and e = 0.5 give 25.
            return r.start + r.change * (e + float(increments));
        case ValueKind::Slerp:
            // Increments are ignored here and for AxisAdd and Punch, so incremental loops repeat
            // the same motion for these kinds.
            return toVec4(glm::normalize(glm::slerp(toQuat(r.start), toQuat(r.end), e)));
        case ValueKind::EulerLerp:
            return toChannel(r, r.start + r.change * (e + float(increments)));
        case ValueKind::AxisAdd:
            // Scaling the angles before the conversion keeps full turns: 720 degrees spins twice,
            // although its start and end quaternions describe the same orientation.
            return toVec4(toQuat(r.start) * math::euler(xyz(r.change) * e));
        case ValueKind::Punch:
            return r.start + Vec4(punchOffset(xyz(r.change), e, r.count, r.param), 0.f);
        case ValueKind::Jump:
            return r.start + r.change * (e + float(increments)) +
                   Vec4(0.f, r.param * hopHeight(e, r.count), 0.f, 0.f);
        case ValueKind::None:
            break;
    }
    return r.start;
}

// Avoids easing and, where it can, arithmetic, so that a finished tween rests on its end value
// without rounding error.
Vec4 TweenChannels::loopEndValue(const TweenRecord& r, bool isBackward, int increments) {
    switch (r.valueKind) {
        case ValueKind::Linear:
        case ValueKind::EulerLerp:
        case ValueKind::Jump:
            if (isBackward) return toChannel(r, r.start + r.change * float(increments));
            // The first loop returns the stored end, since start plus change may differ from it in
            // the last digits. Later ones are computed: start 0, change 10 and two increments end
            // on 30.
            return toChannel(r, increments == 0 ? r.end : r.start + r.change * float(increments + 1));
        case ValueKind::Punch:
            // A punch comes back to where it began in either direction.
            return r.start;
        case ValueKind::Slerp:
        case ValueKind::AxisAdd:
            return isBackward ? r.start : r.end;
        case ValueKind::None:
            break;
    }
    return r.start;
}

}  // namespace engine::tween
