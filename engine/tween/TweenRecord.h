// TweenRecord: the pooled record of one animation (tweener, sequence or delayed call) and the
// small types it is made of. Internal to the tween engine; callers hold handles.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenControl.h"

namespace engine::tween {

namespace detail {

// Rotations travel through the records' Vec4 values as (x, y, z, w).
inline Quat toQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
inline Vec4 toVec4(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}
inline Vec3 xyz(const Vec4& v) {
    return Vec3(v.x, v.y, v.z);
}

enum class Kind : uint8_t { Tweener, Sequence, DelayedCall };

// Frame sums of 1/60 s land a hair short of round durations; this much counts as arrived.
inline constexpr double kTimeEpsilon = 1e-6;

// How a tweener turns eased progress into a value.
enum class ValueKind : uint8_t {
    None,
    // start + change * progress, per component.
    Linear,
    // Quaternions, the shortest way.
    Slerp,
    // Euler angles interpolated as given, then turned into a rotation.
    EulerLerp,
    // The start rotation turned further about its own axes by change * progress (Euler angles).
    AxisAdd,
    // A damped oscillation around the start value that ends on it.
    Punch,
    // A straight path from start to end plus vertical hops.
    Jump,
};

// Where a tweener writes.
enum class Channel : uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

using Setter = std::variant<std::monostate, std::function<void(const Vec3&)>,
                            std::function<void(const Quat&)>, std::function<void(const Color&)>>;
using Getter = std::variant<std::monostate, std::function<float()>, std::function<Vec3()>,
                            std::function<Quat()>, std::function<Color()>>;

struct TweenRecord;

// One item of a sequence's timeline: a nested animation, or a callback when `child` is null.
struct SequenceItem {
    TweenRecord* child = nullptr;
    double time = 0.0;
    // The child's delay and all its loops.
    double length = 0.0;
    // The child's delay, at hand without touching the child's cold fields.
    float delay = 0.f;
    // Index into the sequence's callbacks.
    int32_t callback = -1;
    bool isFired = false;
};

// Laid out so that a frame step touches only the first two cache lines of a running tween.
struct alignas(64) TweenRecord {
    // Line 1: state and timing.
    Kind kind = Kind::Tweener;
    ValueKind valueKind = ValueKind::None;
    Channel channel = Channel::Custom;
    int8_t axis = -1;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    uint8_t busy = 0;
    // Requests made while the record was being advanced, run right after: 1 complete silently,
    // 2 complete with callbacks.
    uint8_t pendingComplete = 0;
    bool isAlive = false;
    bool isStarted = false;
    bool isPlaying = true;
    bool isComplete = false;
    bool isIgnoringTimeScale = false;
    bool isNested = false;
    bool isTargetSet = false;
    bool isCurveEase = false;
    bool isUpdateCallbackSet = false;
    bool isKillPending = false;
    bool isRestartPending = false;
    bool isRestartDelayPending = false;
    float duration = 0.f;
    float invDuration = 0.f;
    int32_t loops = 1;
    int32_t completedLoops = 0;
    // Frame number (low bits) in which it was made; it first updates in the next one.
    uint32_t createdFrame = 0;
    // Delay still to wait before it starts (again).
    double delayLeft = 0.0;
    // Top level: time into the current loop. In a sequence: time on the parent's timeline since
    // the item's start (delay included).
    double position = 0.0;
    Ref<Object> target;
    // Line 2: values and the setter of plain float tweens.
    Vec4 start{0.f};
    Vec4 change{0.f};
    std::function<void(float)> floatSetter;

    // Line 3: what a sequence reads every frame.
    // Where the (eased) playhead stands on the timeline.
    double playhead = 0.0;
    // The first item end or callback after the playhead; stale once the playhead reaches it or
    // moves back (-infinity: to be found again).
    double nextEvent = -std::numeric_limits<double>::infinity();
    std::vector<SequenceItem> items;

    // Touched on events, or by the less common kinds.
    uint64_t serial = 0;
    float delay = 0.f;
    Ref<Transform> subject;
    Vec4 end{0.f};
    float overshoot = kDefaultOvershoot;
    // Jump height, or punch elasticity.
    float param = 0.f;
    // Number of jumps, or half-swings of a punch.
    int32_t count = 0;
    bool isRelative = false;
    bool isAutoKill = true;
    bool isValueCaptured = false;
    bool isEulerInput = false;
    TweenRecord* root = this;
    // Setters of other custom tweens (a float setter lives in floatSetter).
    Setter setter;
    Getter getter;
    std::function<void()> updateCallback;
    std::function<void()> startCallback, stepCompleteCallback, completeCallback, killCallback;
    // A delayed call's callback: it runs whenever the call completes.
    std::function<void()> action;
    std::string id;
    AnimationCurve curve;
    std::vector<std::function<void()>> itemCallbacks;
    double lastItemTime = 0.0;
    uint32_t slot = 0;

    bool hasPending() const { return pendingComplete != 0 || isKillPending || isRestartPending; }
};

// The eased progress of `r` at linear progress `t` (its curve, when it has one).
inline float easedProgress(const TweenRecord& r, float t) {
    if (r.isCurveEase) return r.curve.evaluate(t);
    if (r.ease == Ease::Linear) return t;
    if (r.ease == Ease::OutQuad) return t * (2.f - t);
    return evaluateEase(r.ease, t, r.overshoot);
}

}  // namespace detail

}  // namespace engine::tween
