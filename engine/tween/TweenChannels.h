// TweenChannels: the value side of a tweener. It reads the current value of what a tween
// drives (its channel: a transform property or a custom getter/setter), works out start and
// end values, the value at a given eased progress for each value kind, and writes it back.
//
// To add a channel (say a transform's Euler angles, or a light's intensity):
// 1. give it a name in `detail::Channel` (TweenRecord.h);
// 2. read it in `TweenChannels::read` and write it in `TweenChannels::writeOther`, in the
//    channel's own form (Vec4; rotations as quaternions, one axis in x);
// 3. add the public factory next to its kin (TransformTweens.cpp for transforms, else
//    ComponentTweens.cpp with a custom getter/setter) that creates the record with `channel`,
//    `subject`, `valueKind` and the end value in `end`.
// Capturing, easing, loops, sequences and `from()` then work for it unchanged. A new way of
// moving between values is a `detail::ValueKind` with a case in `otherValueAt`,
// `loopEndValue` and `capture`.
#pragma once

#include <algorithm>

#include "engine/tween/TweenRecord.h"

namespace engine::tween {

class TweenChannels {
public:
    // The current value in the channel's own form (rotations as quaternions).
    static Vec4 read(const detail::TweenRecord& r);
    static void write(detail::TweenRecord& r, const Vec4& v) {
        if (r.floatSetter)
            r.floatSetter(v.x);
        else
            writeOther(r, v);
    }
    // Every channel but a plain float setter.
    static void writeOther(detail::TweenRecord& r, const Vec4& v);

    // A channel's value in the form a tween of `kind` runs on: Euler angles for EulerLerp.
    static Vec4 ownForm(detail::ValueKind kind, const Vec4& channel);
    // The value `v` stands for, seen from `cur` (both in the tween's own form): added to `cur`
    // when relative; for rotations (Slerp) a normalised quaternion given as one or as Euler angles.
    static Vec4 resolveValue(detail::ValueKind kind, const Vec4& cur, const Vec4& v, bool isRelative,
                             bool isEuler);
    // Tween values of Euler tweens are angles; the channel takes a rotation.
    static Vec4 toChannel(const detail::TweenRecord& r, const Vec4& v);
    // Start, end and change from the channel's value when the tweener starts.
    static void capture(detail::TweenRecord& r);

    // The value at eased progress `e`, `increments` loops further for incremental loops.
    static Vec4 valueAt(const detail::TweenRecord& r, float e, int increments) {
        if (r.valueKind == detail::ValueKind::Linear) return r.start + r.change * (e + float(increments));
        return otherValueAt(r, e, increments);
    }
    static Vec4 otherValueAt(const detail::TweenRecord& r, float e, int increments);
    // The exact value a loop ends on.
    static Vec4 loopEndValue(const detail::TweenRecord& r, bool isBackward, int increments);

    // Writes the value `pos` seconds into loop `loop`.
    static void applyAt(detail::TweenRecord& r, int loop, double pos) {
        double frac = r.duration > 0.f ? pos * double(r.invDuration) : 1.0;
        if (r.loopType == LoopType::Yoyo && (loop & 1)) frac = 1.0 - frac;
        float t = float(std::clamp(frac, 0.0, 1.0));
        int increments = r.loopType == LoopType::Incremental ? loop : 0;
        write(r, valueAt(r, detail::easedProgress(r, t), increments));
    }
    // Writes the value loop `loop` ends on.
    static void applyFinal(detail::TweenRecord& r, int loop) {
        bool isBackward = r.loopType == LoopType::Yoyo && (loop & 1);
        int increments = r.loopType == LoopType::Incremental ? loop : 0;
        write(r, loopEndValue(r, isBackward, increments));
    }
};

}  // namespace engine::tween
