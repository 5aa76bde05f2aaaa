/*
 * Lets a tween begin from a given value, or swap its two ends. Each overload looks up the record
 * behind the handle, checks that the value's type suits the tween, packs it into a Vec4 and passes
 * it to the module's applyFrom. A handle without a record is ignored, and a value of the wrong
 * type is refused with a warning. The tween itself is returned in all cases, so calls can be
 * chained.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenModule.h"

namespace engine::tween {

using detail::Channel;
using detail::TweenRecord;
using detail::ValueKind;

namespace {

// Components of a plain-value tween: 1, 3 or 4 (colours); 0 for rotations.
int components(const TweenRecord& r) {
    // Punch, jump and added-axis tweens also give 0, so the overloads that take a value refuse
    // them.
    if (r.valueKind != ValueKind::Linear) return 0;
    if (r.channel != Channel::Custom) return r.axis < 0 ? 3 : 1;
    // Plain floats have a setter of their own outside the variant, so this must be checked before
    // its index.
    if (r.floatSetter) return 1;
    // Index 1 takes a Vec3, 2 a quaternion and 3 a colour. The getter variant is numbered one
    // higher, because there floats come first.
    switch (r.setter.index()) {
        case 1:
            return 3;
        case 3:
            return 4;
        default:
            return 0;
    }
}

bool isRotation(const TweenRecord& r) {
    return r.valueKind == ValueKind::Slerp || r.valueKind == ValueKind::EulerLerp;
}

void refuse(const char* what) {
    Log::warning(std::string("Tween: from(") + what + ") does not fit this tween");
}

}  // namespace

Tween& Tween::from() {
    // A null value asks for the swap. The record's own flags go along because the value concerned
    // is the end already stored in it.
    if (TweenRecord* r = record())
        TweenModule::existing()->applyFrom(*r, nullptr, r->isRelative, r->isEulerInput);
    return *this;
}

Tween& Tween::from(float value, bool isRelative) {
    TweenRecord* r = record();
    if (!r) return *this;
    if (components(*r) == 0) {
        refuse("float");
        return *this;
    }
    // A single value on a vector tween means every axis.
    Vec4 v(value, value, value, value);
    // On a colour tween the number is passed for all four components, alpha included.
    TweenModule::existing()->applyFrom(*r, &v, isRelative, false);
    return *this;
}

Tween& Tween::from(const Vec3& value, bool isRelative) {
    TweenRecord* r = record();
    if (!r) return *this;
    if (components(*r) != 3 && !isRotation(*r)) {
        refuse("Vec3");
        return *this;
    }
    Vec4 v(value, 0.f);
    // The Euler flag can be set for plain vectors too, since resolveValue looks at it for Slerp
    // tweens alone.
    TweenModule::existing()->applyFrom(*r, &v, isRelative, true);
    return *this;
}

Tween& Tween::from(const Quat& value, bool isRelative) {
    TweenRecord* r = record();
    if (!r) return *this;
    // EulerLerp is refused although it is a rotation: it runs on angles, which may exceed a full
    // turn, and a quaternion cannot express that.
    if (r->valueKind != ValueKind::Slerp) {
        refuse("Quat");
        return *this;
    }
    Vec4 v(value.x, value.y, value.z, value.w);
    TweenModule::existing()->applyFrom(*r, &v, isRelative, false);
    return *this;
}

Tween& Tween::from(const Color& value, bool isRelative) {
    TweenRecord* r = record();
    if (!r) return *this;
    if (components(*r) != 4) {
        refuse("Color");
        return *this;
    }
    Vec4 v = value.toVec4();
    TweenModule::existing()->applyFrom(*r, &v, isRelative, false);
    return *this;
}

}  // namespace engine::tween
