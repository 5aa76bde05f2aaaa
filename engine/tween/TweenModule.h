// TweenModule: the tween engine's state for one runtime, and its frame step (step 6 of the frame:
// scaled animations by deltaTime, unscaled ones and delayed calls by unscaledDeltaTime).
//
// Animations live in pooled records with stable addresses; handles find them by slot and serial.
// A killed record stays in its slot until no operation of the module is running, so that a
// callback may kill anything (itself included) at any time.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeModule.h"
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

}  // namespace detail

class TweenModule final : public RuntimeModule {
public:
    TweenModule();
    ~TweenModule() override;
    TweenModule(const TweenModule&) = delete;
    TweenModule& operator=(const TweenModule&) = delete;

    // The running runtime's module, created on first use; null without a runtime.
    static TweenModule* instance();
    // The module if it was created, else null.
    static TweenModule* existing();

    void animate(float deltaTime, float unscaledDeltaTime) override;
    void beforeShutdown() override;

    // A new animation with the defaults of its kind, updated from the next frame step on.
    // A new record bound to `target` (when given), lasting `duration` seconds (never below 0).
    detail::TweenRecord& create(detail::Kind kind, Object* target = nullptr, float duration = 0.f);
    // The live record a handle names, else null.
    detail::TweenRecord* find(detail::HandleId id) const;
    static detail::HandleId handleOf(const detail::TweenRecord& r) { return {r.slot, r.serial}; }

    // Operations on one top-level animation; nested ones are driven by their sequence.
    void kill(detail::TweenRecord& r, bool complete);
    void complete(detail::TweenRecord& r, bool withCallbacks);
    void restart(detail::TweenRecord& r, bool includeDelay);
    // See Tween::from(). Null `value` takes the given end value.
    void applyFrom(detail::TweenRecord& r, const Vec4* value, bool isRelative, bool isEuler);
    // Puts `child` on the timeline of `sequence` at `time` (join: at the last item's time; a
    // negative time appends). False, with a warning, when it cannot go there.
    bool addToSequence(detail::TweenRecord& sequence, detail::TweenRecord& child, double time, bool isJoin);
    void addCallback(detail::TweenRecord& sequence, double time, std::function<void()> callback);
    void addInterval(detail::TweenRecord& sequence, double seconds, bool isPrepend);

    // Operations on every matching top-level animation; each returns how many it touched.
    int killById(std::string_view id, bool complete);
    int killTarget(const Object* target, bool complete);
    int killAll(bool complete);
    int completeById(std::string_view id, bool withCallbacks);
    int completeTarget(const Object* target, bool withCallbacks);
    int completeAll(bool withCallbacks);
    int restartById(std::string_view id, bool includeDelay);
    int restartTarget(const Object* target, bool includeDelay);
    // Whether an animation that has not completed belongs to `target` (a sequence also when one
    // of its items does).
    bool isTweening(const Object* target) const;
    bool isTweening(std::string_view id) const;

    // Preallocates room for this many live tweens (delayed calls and tweens in sequences
    // included) and sequences. Going beyond grows the pool and logs one warning.
    void setCapacity(int tweens, int sequences);
    int tweenCount() const { return tweensAlive; }

    // The ease new tweens get (sequences start linear).
    void setDefaultEase(Ease ease) { defaultTweenEase = ease; }

private:
    class Pool;
    struct Scope;
    template <class Match, class Op>
    int forEachTop(Match&& match, Op&& op);

    void advance(detail::TweenRecord& r, float dt);
    void advanceFully(detail::TweenRecord& r, float dt);
    bool startup(detail::TweenRecord& r, bool withCallbacks);
    void finish(detail::TweenRecord& r, bool withCallbacks);
    void runPending(detail::TweenRecord& r);
    void captureValues(detail::TweenRecord& r);
    void applyAt(detail::TweenRecord& r, int loop, double pos);
    void applyFinal(detail::TweenRecord& r, int loop);
    bool childGoto(detail::TweenRecord& c, double local, bool withCallbacks);
    bool setLoopPosition(detail::TweenRecord& s, int loop, double pos, bool withCallbacks);
    bool playInLoop(detail::TweenRecord& s, int loop, double pos, bool withCallbacks);
    bool moveHead(detail::TweenRecord& s, double head, bool withCallbacks);
    void rewind(detail::TweenRecord& r);
    // Runs a callback of `r` unless `r` died or a target of its root was destroyed (which kills
    // the root silently). Returns whether `r` still lives.
    bool invoke(detail::TweenRecord& r, std::function<void()>& callback, bool isOnce);
    void discard(detail::TweenRecord& r, bool runKillCallbacksToo);
    void collect();

    std::unique_ptr<Pool> pool;
    // Top-level animations in creation order (nested and dead ones until the next collect).
    std::vector<detail::TweenRecord*> active;
    std::vector<detail::TweenRecord*> graveyard;
    int depth = 0;
    int tweenCap = 200;
    int sequenceCap = 50;
    int tweensAlive = 0;
    int sequencesAlive = 0;
    bool isCapacityWarned = false;
    bool isCompactNeeded = false;
    bool isShuttingDown = false;
    Ease defaultTweenEase = Ease::OutQuad;
};

}  // namespace engine::tween
