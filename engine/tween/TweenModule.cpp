#include "engine/tween/TweenModule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::tween {

using detail::Channel;
using detail::Kind;
using detail::SequenceItem;
using detail::toQuat;
using detail::toVec4;
using detail::TweenRecord;
using detail::ValueKind;
using detail::xyz;

namespace {

TweenModule* current = nullptr;
ProcessState::Registrar resetCurrent([] { current = nullptr; });

// Serials stay unique across runtimes (and ProcessState resets), so that a handle kept from an
// earlier runtime can never name a record of a later one.
uint64_t nextSerial = 0;

// Frame sums of 1/60 s land a hair short of round durations; this much counts as arrived.
constexpr double kTimeEpsilon = 1e-6;

bool itemTargetsAlive(const TweenRecord& r);

// A channel's value in the form a tween of `kind` runs on: Euler angles for EulerLerp.
Vec4 ownForm(ValueKind kind, const Vec4& channel) {
    return kind == ValueKind::EulerLerp ? Vec4(math::eulerAngles(toQuat(channel)), 0.f) : channel;
}

// The value `v` stands for, seen from `cur` (both in the tween's own form): added to `cur` when
// relative; for rotations (Slerp) a normalised quaternion given as one or as Euler angles.
Vec4 resolveValue(ValueKind kind, const Vec4& cur, const Vec4& v, bool isRelative, bool isEuler) {
    if (kind != ValueKind::Slerp) return isRelative ? cur + v : v;
    Quat q = toQuat(cur);
    Quat to;
    if (isEuler)
        to = math::euler(isRelative ? math::eulerAngles(q) + xyz(v) : xyz(v));
    else
        to = isRelative ? q * toQuat(v) : toQuat(v);
    return toVec4(glm::normalize(to));
}

inline bool targetsAlive(const TweenRecord& r) {
    if (r.isTargetSet && !r.target) return false;
    if (r.channel != Channel::Custom && !r.subject) return false;
    return r.kind != Kind::Sequence || itemTargetsAlive(r);
}

bool itemTargetsAlive(const TweenRecord& r) {
    for (const SequenceItem& it : r.items) {
        if (!it.child) continue;
        // The frame step reads the values line next.
        __builtin_prefetch(reinterpret_cast<const char*>(it.child) + 64);
        if (!targetsAlive(*it.child)) return false;
    }
    return true;
}

bool belongsTo(const TweenRecord& r, const Object* target) {
    if (r.isTargetSet && r.target.get() == target) return true;
    for (const SequenceItem& it : r.items)
        if (it.child && belongsTo(*it.child, target)) return true;
    return false;
}

inline float easeOf(const TweenRecord& r, float t) {
    if (r.isCurveEase) return r.curve.evaluate(t);
    if (r.ease == Ease::Linear) return t;
    if (r.ease == Ease::OutQuad) return t * (2.f - t);
    return evaluateEase(r.ease, t, r.overshoot);
}

// Half-swings alternate sides and shrink linearly; the first reaches the full punch, the
// opposite ones reach `elasticity` of their swing.
Vec3 punchOffset(const Vec3& punch, float progress, int halfSwings, float elasticity) {
    if (progress <= 0.f || progress >= 1.f) return Vec3(0.f);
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

// The current value in the channel's own form (rotations as quaternions).
Vec4 readChannel(const TweenRecord& r) {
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

void writeOther(TweenRecord& r, const Vec4& v);

inline void writeChannel(TweenRecord& r, const Vec4& v) {
    if (r.floatSetter)
        r.floatSetter(v.x);
    else
        writeOther(r, v);
}

void writeOther(TweenRecord& r, const Vec4& v) {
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
                default:
                    break;
            }
            return;
        case Channel::Position: {
            Transform* t = r.subject.get();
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

// Tween values of Euler tweens are angles; the channel takes a rotation.
Vec4 toChannel(const TweenRecord& r, const Vec4& v) {
    return r.valueKind == ValueKind::EulerLerp ? toVec4(math::euler(xyz(v))) : v;
}

Vec4 otherValueAt(const TweenRecord& r, float e, int increments);

inline Vec4 valueAt(const TweenRecord& r, float e, int increments) {
    if (r.valueKind == ValueKind::Linear) return r.start + r.change * (e + float(increments));
    return otherValueAt(r, e, increments);
}

Vec4 otherValueAt(const TweenRecord& r, float e, int increments) {
    switch (r.valueKind) {
        case ValueKind::Linear:
            return r.start + r.change * (e + float(increments));
        case ValueKind::Slerp:
            return toVec4(glm::normalize(glm::slerp(toQuat(r.start), toQuat(r.end), e)));
        case ValueKind::EulerLerp:
            return toChannel(r, r.start + r.change * (e + float(increments)));
        case ValueKind::AxisAdd:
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

// The exact value a loop ends on.
Vec4 loopEndValue(const TweenRecord& r, bool isBackward, int increments) {
    switch (r.valueKind) {
        case ValueKind::Linear:
        case ValueKind::EulerLerp:
        case ValueKind::Jump:
            if (isBackward) return toChannel(r, r.start + r.change * float(increments));
            return toChannel(r, increments == 0 ? r.end : r.start + r.change * float(increments + 1));
        case ValueKind::Punch:
            return r.start;
        case ValueKind::Slerp:
        case ValueKind::AxisAdd:
            return isBackward ? r.start : r.end;
        case ValueKind::None:
            break;
    }
    return r.start;
}

void resetFired(TweenRecord& s) {
    for (SequenceItem& it : s.items) {
        if (it.child)
            resetFired(*it.child);
        else
            it.isFired = false;
    }
}

void setRoot(TweenRecord& r, TweenRecord* root) {
    r.root = root;
    for (SequenceItem& it : r.items)
        if (it.child) setRoot(*it.child, root);
}

}  // namespace

// Records in blocks that never move, so references stay valid while callbacks create more.
class TweenModule::Pool {
public:
    static constexpr uint32_t kBlock = 256;

    TweenRecord* at(uint32_t slot) const {
        size_t b = slot / kBlock;
        return b < blocks.size() ? &blocks[b][slot % kBlock] : nullptr;
    }

    TweenRecord& acquire() {
        if (freeSlots.empty()) grow();
        uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return *at(slot);
    }

    void release(TweenRecord& r) {
        for (SequenceItem& it : r.items)
            if (it.child) release(*it.child);
        uint32_t slot = r.slot;
        // Keeps the item list's room for the next sequence.
        std::vector<SequenceItem> items = std::move(r.items);
        items.clear();
        r = TweenRecord();
        r.items = std::move(items);
        r.slot = slot;
        r.root = &r;
        freeSlots.push_back(slot);
    }

    void reserve(size_t count) {
        while (blocks.size() * kBlock < count) grow();
    }

private:
    void grow() {
        uint32_t first = uint32_t(blocks.size() * kBlock);
        blocks.push_back(std::make_unique<TweenRecord[]>(kBlock));
        freeSlots.reserve(freeSlots.size() + kBlock);
        // Lowest slots first, so runs are easy to follow in a debugger.
        for (uint32_t i = kBlock; i-- > 0;) {
            blocks.back()[i].slot = first + i;
            freeSlots.push_back(first + i);
        }
    }

    std::vector<std::unique_ptr<TweenRecord[]>> blocks;
    std::vector<uint32_t> freeSlots;
};

// Keeps dead records in place until the outermost operation ends.
struct TweenModule::Scope {
    explicit Scope(TweenModule& m) : module(m) { ++module.depth; }
    ~Scope() {
        if (--module.depth == 0) module.collect();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    TweenModule& module;
};

TweenModule::TweenModule() : pool(std::make_unique<Pool>()) {
    current = this;
    setCapacity(tweenCap, sequenceCap);
}

TweenModule::~TweenModule() {
    if (current == this) current = nullptr;
}

TweenModule* TweenModule::instance() {
    if (!Runtime::exists()) return nullptr;
    if (!current) current = &Runtime::get().module<TweenModule>();
    return current;
}

TweenModule* TweenModule::existing() {
    if (!Runtime::exists()) return nullptr;
    if (!current) current = Runtime::get().findModule<TweenModule>();
    return current;
}

void TweenModule::setCapacity(int tweens, int sequences) {
    tweenCap = std::max(0, tweens);
    sequenceCap = std::max(0, sequences);
    size_t total = size_t(tweenCap) + size_t(sequenceCap);
    pool->reserve(total);
    active.reserve(total);
    graveyard.reserve(total);
    isCapacityWarned = false;
}

TweenRecord& TweenModule::create(Kind kind, Object* target, float duration) {
    TweenRecord& r = pool->acquire();
    r.serial = ++nextSerial;
    r.kind = kind;
    r.isAlive = true;
    r.root = &r;
    r.createdFrame = uint32_t(Time::frameCount());
    r.ease = kind == Kind::Tweener ? defaultTweenEase : Ease::Linear;
    r.isIgnoringTimeScale = kind == Kind::DelayedCall;
    r.duration = duration > 0.f ? duration : 0.f;
    if (target) {
        r.target = target;
        r.isTargetSet = true;
    }
    if (kind == Kind::Sequence)
        ++sequencesAlive;
    else
        ++tweensAlive;
    if (!isCapacityWarned && (tweensAlive > tweenCap || sequencesAlive > sequenceCap)) {
        isCapacityWarned = true;
        Log::warning("Tween capacity of " + std::to_string(tweenCap) + " tweens and " +
                     std::to_string(sequenceCap) + " sequences exceeded (" + std::to_string(tweensAlive) +
                     " and " + std::to_string(sequencesAlive) + " alive); growing");
    }
    active.push_back(&r);
    return r;
}

TweenRecord* TweenModule::find(detail::HandleId id) const {
    if (id.serial == 0) return nullptr;
    TweenRecord* r = pool->at(id.slot);
    return r && r->serial == id.serial && r->isAlive ? r : nullptr;
}

void TweenModule::animate(float deltaTime, float unscaledDeltaTime) {
    Scope scope(*this);
    const uint32_t frame = uint32_t(Time::frameCount());
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        // Records are far apart; fetching a few ahead hides most of the wait for their two lines.
        if (i + 4 < count) {
            const char* ahead = reinterpret_cast<const char*>(active[i + 4]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        TweenRecord& r = *active[i];
        if (!r.isAlive || r.isNested || r.createdFrame == frame) continue;
        if (!targetsAlive(r)) {
            discard(r, false);
            continue;
        }
        advance(r, r.isIgnoringTimeScale ? unscaledDeltaTime : deltaTime);
    }
}

void TweenModule::beforeShutdown() {
    Scope scope(*this);
    isShuttingDown = true;
    for (size_t i = 0; i < active.size(); ++i)
        if (active[i]->isAlive && !active[i]->isNested) discard(*active[i], false);
}

void TweenModule::advance(TweenRecord& r, float dt) {
    if (!r.isPlaying || r.isComplete || !(dt > 0.f)) return;
    // A running tweener that stays inside its loop: the common case, kept short.
    if (r.kind == Kind::Tweener && r.isStarted && r.delayLeft <= 0.0) {
        const double pos = r.position + double(dt);
        if (pos < double(r.duration) - kTimeEpsilon) {
            r.position = pos;
            applyAt(r, r.completedLoops, pos);
            if (r.isUpdateCallbackSet) {
                ++r.busy;
                invoke(r, r.updateCallback, false);
                if (--r.busy == 0 && r.hasPending()) runPending(r);
            }
            return;
        }
    } else if (r.kind == Kind::Sequence && r.isStarted && r.delayLeft <= 0.0) {
        const double pos = r.position + double(dt);
        if (pos < double(r.duration) - kTimeEpsilon) {
            r.position = pos;
            ++r.busy;
            if (playInLoop(r, r.completedLoops, pos, true) && r.isUpdateCallbackSet)
                invoke(r, r.updateCallback, false);
            if (--r.busy == 0 && r.hasPending()) runPending(r);
            return;
        }
    }
    advanceFully(r, dt);
}

void TweenModule::advanceFully(TweenRecord& r, float dt) {
    double d = dt;
    if (r.delayLeft > 0.0) {
        r.delayLeft -= d;
        if (r.delayLeft > kTimeEpsilon) return;
        d = std::max(0.0, -r.delayLeft);
        r.delayLeft = 0.0;
    }
    ++r.busy;
    struct Done {
        TweenModule& m;
        TweenRecord& r;
        ~Done() {
            if (--r.busy == 0 && r.hasPending()) m.runPending(r);
        }
    } done{*this, r};

    if (!r.isStarted && !startup(r, true)) return;
    const double dur = r.duration;
    if (dur <= 0.0) {
        finish(r, true);
        return;
    }
    double pos = r.position + d;
    int crossed = 0;
    if (pos >= dur - kTimeEpsilon) {
        double n = std::floor((pos + kTimeEpsilon) / dur);
        if (r.loops >= 0 && double(r.completedLoops) + n >= double(r.loops)) {
            finish(r, true);
            return;
        }
        // Infinite loops only: a frame never passes more loops than this usefully.
        n = std::min(n, 1e6);
        crossed = int(n);
        pos = std::max(0.0, pos - n * dur);
    }
    const int loop = r.completedLoops + crossed;
    r.position = pos;
    switch (r.kind) {
        case Kind::Tweener:
            r.completedLoops = loop;
            applyAt(r, loop, pos);
            break;
        case Kind::Sequence:
            if (!setLoopPosition(r, loop, pos, true)) return;
            break;
        case Kind::DelayedCall:
            r.completedLoops = loop;
            break;
    }
    if (r.isUpdateCallbackSet && !invoke(r, r.updateCallback, false)) return;
    if (r.kind != Kind::Sequence && r.stepCompleteCallback) {
        for (int i = 0; i < crossed; ++i)
            if (!invoke(r, r.stepCompleteCallback, false)) return;
    }
}

bool TweenModule::startup(TweenRecord& r, bool withCallbacks) {
    r.isStarted = true;
    r.invDuration = r.duration > 0.f ? 1.f / r.duration : 0.f;
    if (r.kind == Kind::Tweener && !r.isValueCaptured) captureValues(r);
    if (withCallbacks && r.startCallback) return invoke(r, r.startCallback, true);
    return r.isAlive;
}

void TweenModule::captureValues(TweenRecord& r) {
    Vec4 cur = readChannel(r);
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

void TweenModule::applyAt(TweenRecord& r, int loop, double pos) {
    double frac = r.duration > 0.f ? pos * double(r.invDuration) : 1.0;
    if (r.loopType == LoopType::Yoyo && (loop & 1)) frac = 1.0 - frac;
    float t = float(std::clamp(frac, 0.0, 1.0));
    int increments = r.loopType == LoopType::Incremental ? loop : 0;
    writeChannel(r, valueAt(r, easeOf(r, t), increments));
}

void TweenModule::applyFinal(TweenRecord& r, int loop) {
    bool isBackward = r.loopType == LoopType::Yoyo && (loop & 1);
    int increments = r.loopType == LoopType::Incremental ? loop : 0;
    writeChannel(r, loopEndValue(r, isBackward, increments));
}

void TweenModule::finish(TweenRecord& r, bool withCallbacks) {
    const int last = r.loops >= 0 ? std::max(0, r.loops - 1) : r.completedLoops;
    switch (r.kind) {
        case Kind::Tweener:
            applyFinal(r, last);
            break;
        case Kind::Sequence:
            if (!setLoopPosition(r, last, r.duration, withCallbacks)) return;
            break;
        case Kind::DelayedCall:
            break;
    }
    r.completedLoops = last;
    r.position = r.duration;
    r.isComplete = true;
    if (withCallbacks) {
        if (r.isUpdateCallbackSet && !invoke(r, r.updateCallback, false)) return;
        if (r.stepCompleteCallback && !invoke(r, r.stepCompleteCallback, false)) return;
    }
    if (r.kind == Kind::DelayedCall && !invoke(r, r.action, r.isAutoKill)) return;
    if (withCallbacks && r.completeCallback && !invoke(r, r.completeCallback, r.isAutoKill)) return;
    if (r.isAutoKill) discard(r, withCallbacks);
}

void TweenModule::runPending(TweenRecord& r) {
    if (!r.isAlive) return;
    if (r.pendingComplete) {
        bool withCallbacks = r.pendingComplete == 2;
        r.pendingComplete = 0;
        complete(r, withCallbacks);
    }
    if (r.isAlive && r.isKillPending) {
        r.isKillPending = false;
        discard(r, true);
        return;
    }
    if (r.isAlive && r.isRestartPending) {
        r.isRestartPending = false;
        restart(r, r.isRestartDelayPending);
    }
}

bool TweenModule::childGoto(TweenRecord& c, double local, bool withCallbacks) {
    c.position = local;
    const double t = local - double(c.delay);
    if (t < 0.0) {
        if (c.isStarted) {
            if (c.kind == Kind::Tweener) {
                applyAt(c, 0, 0.0);
                c.completedLoops = 0;
            } else if (!setLoopPosition(c, 0, 0.0, false)) {
                return false;
            }
            c.isComplete = false;
        }
        return c.isAlive;
    }
    if (!c.isStarted && !startup(c, withCallbacks)) return false;
    const int loops = std::max(1, c.loops);
    const double dur = c.duration;
    const bool isDone = t >= dur * loops - kTimeEpsilon;
    int loop = loops - 1;
    double pos = dur;
    if (!isDone) {
        loop = std::min(loops - 1, int(t * double(c.invDuration)));
        pos = std::max(0.0, t - loop * dur);
    }
    if (c.kind == Kind::Tweener) {
        if (isDone)
            applyFinal(c, loop);
        else
            applyAt(c, loop, pos);
        c.completedLoops = loop;
    } else if (!setLoopPosition(c, loop, pos, withCallbacks)) {
        return false;
    }
    if (withCallbacks && c.isUpdateCallbackSet && !invoke(c, c.updateCallback, false)) return false;
    if (isDone && !c.isComplete) {
        c.isComplete = true;
        if (withCallbacks && c.completeCallback && !invoke(c, c.completeCallback, false)) return false;
    } else if (!isDone) {
        c.isComplete = false;
    }
    return c.isAlive;
}

bool TweenModule::setLoopPosition(TweenRecord& s, int loop, double pos, bool withCallbacks) {
    if (s.completedLoops > loop) {
        // Back into an earlier loop (a parent rewinding): start over, then replay silently.
        if (!moveHead(s, 0.0, false)) return false;
        resetFired(s);
        s.completedLoops = 0;
        withCallbacks = false;
    }
    while (s.completedLoops < loop) {
        if (!playInLoop(s, s.completedLoops, s.duration, withCallbacks)) return false;
        if (withCallbacks && s.stepCompleteCallback && !invoke(s, s.stepCompleteCallback, false))
            return false;
        ++s.completedLoops;
        if (s.loopType != LoopType::Yoyo) {
            if (!moveHead(s, 0.0, false)) return false;
            resetFired(s);
        } else if ((s.completedLoops & 1) == 0) {
            resetFired(s);
        }
    }
    return playInLoop(s, loop, pos, withCallbacks);
}

bool TweenModule::playInLoop(TweenRecord& s, int loop, double pos, bool withCallbacks) {
    const double dur = s.duration;
    double frac = dur > 0.0 ? pos * double(s.invDuration) : 1.0;
    if (s.loopType == LoopType::Yoyo && (loop & 1)) frac = 1.0 - frac;
    double head;
    if (frac >= 1.0)
        head = dur;
    else if (frac <= 0.0)
        head = 0.0;
    else
        head = double(easeOf(s, float(frac))) * dur;
    return moveHead(s, head, withCallbacks);
}

bool TweenModule::moveHead(TweenRecord& s, double head, bool withCallbacks) {
    TweenRecord& root = *s.root;
    for (;;) {
        const double cur = s.playhead;
        if (head >= cur) {
            // Forward in steps that end where an item ends or a callback sits, so that
            // everything a long frame passes happens in time order.
            if (!(s.nextEvent > cur)) {
                s.nextEvent = std::numeric_limits<double>::infinity();
                for (const SequenceItem& it : s.items) {
                    double at = it.child ? it.time + it.length : it.time;
                    if (at > cur && at < s.nextEvent) s.nextEvent = at;
                }
            }
            const double next = std::min(head, s.nextEvent);
            s.playhead = next;
            for (size_t i = 0; i < s.items.size(); ++i) {
                SequenceItem& it = s.items[i];
                if (next + kTimeEpsilon < it.time) continue;
                if (!it.child) {
                    if (it.isFired) continue;
                    it.isFired = true;
                    if (withCallbacks && !invoke(s, s.itemCallbacks[size_t(it.callback)], false))
                        return false;
                    continue;
                }
                TweenRecord& c = *it.child;
                double local = std::clamp(next - it.time, 0.0, it.length);
                if (c.isStarted && local == c.position) continue;
                if (c.isComplete && local >= it.length) continue;
                // A started one-loop tweener in the middle of its run: just its value.
                if (c.kind == Kind::Tweener && c.isStarted && c.loops == 1) {
                    double t = local - double(it.delay);
                    if (t > 0.0 && t < double(c.duration) - kTimeEpsilon) {
                        c.position = local;
                        c.isComplete = false;
                        applyAt(c, 0, t);
                        if (withCallbacks && c.isUpdateCallbackSet && !invoke(c, c.updateCallback, false))
                            return false;
                        continue;
                    }
                }
                if (!childGoto(c, local, withCallbacks)) return false;
            }
        } else {
            s.playhead = head;
            s.nextEvent = -std::numeric_limits<double>::infinity();
            for (size_t i = s.items.size(); i-- > 0;) {
                SequenceItem& it = s.items[i];
                if (!it.child) {
                    if (it.isFired && head < it.time) it.isFired = false;
                    continue;
                }
                TweenRecord& c = *it.child;
                if (!c.isStarted) continue;
                double local = std::clamp(head - it.time, 0.0, it.length);
                if (local == c.position) continue;
                if (!childGoto(c, local, withCallbacks)) return false;
            }
        }
        if (!root.isAlive) return false;
        if (s.playhead == head) return true;
    }
}

void TweenModule::rewind(TweenRecord& r) {
    if (!r.isStarted) return;
    if (r.kind == Kind::Tweener) {
        applyAt(r, 0, 0.0);
    } else if (r.kind == Kind::Sequence) {
        moveHead(r, 0.0, false);
        resetFired(r);
    }
}

bool TweenModule::invoke(TweenRecord& r, std::function<void()>& callback, bool isOnce) {
    if (!callback) return r.isAlive;
    TweenRecord& root = *r.root;
    if (!r.isAlive || isShuttingDown) return false;
    if (!targetsAlive(root)) {
        discard(root, false);
        return false;
    }
    if (isOnce) {
        std::function<void()> once = std::move(callback);
        callback = nullptr;
        once();
    } else {
        callback();
    }
    if (!r.isAlive) return false;
    if (!targetsAlive(root)) {
        discard(root, false);
        return false;
    }
    return true;
}

namespace {
void markDead(TweenRecord& r, int& tweens, int& sequences) {
    r.isAlive = false;
    if (r.kind == Kind::Sequence)
        --sequences;
    else
        --tweens;
    for (SequenceItem& it : r.items)
        if (it.child && it.child->isAlive) markDead(*it.child, tweens, sequences);
}

void runKillCallbacks(TweenRecord& r) {
    for (SequenceItem& it : r.items)
        if (it.child) runKillCallbacks(*it.child);
    if (!r.killCallback || (r.isTargetSet && !r.target)) return;
    std::function<void()> cb = std::move(r.killCallback);
    r.killCallback = nullptr;
    cb();
}
}  // namespace

void TweenModule::discard(TweenRecord& r, bool runKillCallbacksToo) {
    if (!r.isAlive) return;
    TweenRecord& root = *r.root;
    bool isCalling = runKillCallbacksToo && !isShuttingDown && targetsAlive(root);
    markDead(r, tweensAlive, sequencesAlive);
    if (&root == &r) graveyard.push_back(&r);
    isCompactNeeded = true;
    if (isCalling) runKillCallbacks(r);
}

void TweenModule::collect() {
    if (depth > 0) return;
    ++depth;
    if (isCompactNeeded) {
        isCompactNeeded = false;
        std::erase_if(active, [](const TweenRecord* r) { return !r->isAlive || r->isNested; });
    }
    // Releasing runs destructors of captured state, which may call back into the module.
    while (!graveyard.empty()) {
        TweenRecord* r = graveyard.back();
        graveyard.pop_back();
        pool->release(*r);
    }
    --depth;
}

void TweenModule::kill(TweenRecord& r, bool complete) {
    Scope scope(*this);
    if (!r.isAlive || r.isNested) return;
    if (complete) {
        if (r.busy) {
            r.pendingComplete = 2;
            r.isKillPending = true;
            return;
        }
        this->complete(r, true);
        if (r.isAlive && !r.busy) discard(r, true);
        return;
    }
    discard(r, true);
}

void TweenModule::complete(TweenRecord& r, bool withCallbacks) {
    Scope scope(*this);
    if (!r.isAlive || r.isNested || r.isComplete) return;
    if (!targetsAlive(r)) {
        discard(r, false);
        return;
    }
    if (r.busy) {
        r.pendingComplete = withCallbacks ? 2 : 1;
        return;
    }
    ++r.busy;
    if (!r.isStarted) {
        r.delayLeft = 0.0;
        if (startup(r, withCallbacks)) finish(r, withCallbacks);
    } else {
        finish(r, withCallbacks);
    }
    if (--r.busy == 0) runPending(r);
}

void TweenModule::restart(TweenRecord& r, bool includeDelay) {
    Scope scope(*this);
    if (!r.isAlive || r.isNested) return;
    if (!targetsAlive(r)) {
        discard(r, false);
        return;
    }
    if (r.busy) {
        r.isRestartPending = true;
        r.isRestartDelayPending = includeDelay;
        return;
    }
    rewind(r);
    r.completedLoops = 0;
    r.position = 0.0;
    r.delayLeft = includeDelay ? double(r.delay) : 0.0;
    r.isComplete = false;
    r.isPlaying = true;
}

void TweenModule::applyFrom(TweenRecord& r, const Vec4* value, bool isRelative, bool isEuler) {
    Scope scope(*this);
    if (r.kind != Kind::Tweener || r.isStarted) {
        Log::warning("Tween: from() must come before the tween starts");
        return;
    }
    if (r.valueKind != ValueKind::Linear && r.valueKind != ValueKind::Slerp &&
        r.valueKind != ValueKind::EulerLerp) {
        Log::warning("Tween: from() does not apply to punch, jump or axis-add tweens");
        return;
    }
    if (!targetsAlive(*r.root)) return;
    // Current value in the tween's own form; a value tween (or one already given a start) has it.
    Vec4 cur = r.isValueCaptured ? r.start : ownForm(r.valueKind, readChannel(r));
    auto resolve = [&](const Vec4& v, bool relative, bool euler) {
        return resolveValue(r.valueKind, cur, v, relative, euler);
    };
    Vec4 givenEnd = r.isValueCaptured ? r.end : resolve(r.end, r.isRelative, r.isEulerInput);
    if (value) {
        r.start = resolve(*value, isRelative, isEuler);
        r.end = givenEnd;
    } else {
        r.start = givenEnd;
        r.end = cur;
    }
    r.change = r.end - r.start;
    r.isValueCaptured = true;
    writeChannel(r, toChannel(r, r.start));
}

bool TweenModule::addToSequence(TweenRecord& s, TweenRecord& c, double time, bool isJoin) {
    auto refuse = [](const char* why) {
        Log::warning(std::string("Sequence: ") + why);
        return false;
    };
    if (s.kind != Kind::Sequence) return refuse("not a sequence");
    if (s.isStarted) return refuse("cannot add to a sequence that has started");
    if (s.isNested) return refuse("cannot add to a sequence that is inside another");
    if (&s == &c) return refuse("a sequence cannot contain itself");
    if (c.isNested) return refuse("the animation is already in a sequence");
    if (c.isStarted) return refuse("the animation has already started");
    if (c.kind == Kind::DelayedCall)
        return refuse("a delayed call cannot go into a sequence; insert a callback");
    if (c.loops < 0) {
        Log::warning("Sequence: an item with infinite loops plays one loop");
        c.loops = 1;
    }
    double length = double(c.delay) + double(c.duration) * c.loops;
    double at = isJoin ? s.lastItemTime : (time < 0.0 ? double(s.duration) : time);
    c.isNested = true;
    isCompactNeeded = true;
    setRoot(c, s.root);
    SequenceItem item;
    item.child = &c;
    item.time = at;
    item.length = length;
    item.delay = c.delay;
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), at,
                                [](double t, const SequenceItem& i) { return t < i.time; });
    s.items.insert(pos, std::move(item));
    s.duration = float(std::max(double(s.duration), at + length));
    s.lastItemTime = at;
    return true;
}

void TweenModule::addCallback(TweenRecord& s, double time, std::function<void()> callback) {
    if (s.kind != Kind::Sequence || s.isStarted || s.isNested) {
        Log::warning("Sequence: cannot add a callback to a sequence that has started or is inside another");
        return;
    }
    double at = time < 0.0 ? double(s.duration) : time;
    SequenceItem item;
    item.time = at;
    item.callback = int32_t(s.itemCallbacks.size());
    s.itemCallbacks.push_back(std::move(callback));
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), at,
                                [](double t, const SequenceItem& i) { return t < i.time; });
    s.items.insert(pos, std::move(item));
    s.duration = float(std::max(double(s.duration), at));
    s.lastItemTime = at;
}

void TweenModule::addInterval(TweenRecord& s, double seconds, bool isPrepend) {
    if (s.kind != Kind::Sequence || s.isStarted || s.isNested || seconds <= 0.0) return;
    if (isPrepend) {
        for (SequenceItem& it : s.items) it.time += seconds;
        s.lastItemTime += seconds;
    } else {
        s.lastItemTime = s.duration;
    }
    s.duration = float(double(s.duration) + seconds);
}

template <class Match, class Op>
int TweenModule::forEachTop(Match&& match, Op&& op) {
    Scope scope(*this);
    int n = 0;
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = *active[i];
        if (!r.isAlive || r.isNested || !match(r)) continue;
        ++n;
        op(r);
    }
    return n;
}

int TweenModule::killById(std::string_view id, bool complete) {
    return forEachTop([id](const TweenRecord& r) { return r.id == id; },
                      [this, complete](TweenRecord& r) { kill(r, complete); });
}

int TweenModule::killTarget(const Object* target, bool complete) {
    if (!target) return 0;
    return forEachTop([target](const TweenRecord& r) { return belongsTo(r, target); },
                      [this, complete](TweenRecord& r) { kill(r, complete); });
}

int TweenModule::killAll(bool complete) {
    return forEachTop([](const TweenRecord&) { return true; },
                      [this, complete](TweenRecord& r) { kill(r, complete); });
}

int TweenModule::completeById(std::string_view id, bool withCallbacks) {
    return forEachTop([id](const TweenRecord& r) { return !r.isComplete && r.id == id; },
                      [this, withCallbacks](TweenRecord& r) { complete(r, withCallbacks); });
}

int TweenModule::completeTarget(const Object* target, bool withCallbacks) {
    if (!target) return 0;
    return forEachTop([target](const TweenRecord& r) { return !r.isComplete && belongsTo(r, target); },
                      [this, withCallbacks](TweenRecord& r) { complete(r, withCallbacks); });
}

int TweenModule::completeAll(bool withCallbacks) {
    return forEachTop([](const TweenRecord& r) { return !r.isComplete; },
                      [this, withCallbacks](TweenRecord& r) { complete(r, withCallbacks); });
}

int TweenModule::restartById(std::string_view id, bool includeDelay) {
    return forEachTop([id](const TweenRecord& r) { return r.id == id; },
                      [this, includeDelay](TweenRecord& r) { restart(r, includeDelay); });
}

int TweenModule::restartTarget(const Object* target, bool includeDelay) {
    if (!target) return 0;
    return forEachTop([target](const TweenRecord& r) { return belongsTo(r, target); },
                      [this, includeDelay](TweenRecord& r) { restart(r, includeDelay); });
}

bool TweenModule::isTweening(const Object* target) const {
    if (!target) return false;
    for (const TweenRecord* r : active)
        if (r->isAlive && !r->isNested && !r->isComplete && belongsTo(*r, target)) return true;
    return false;
}

bool TweenModule::isTweening(std::string_view id) const {
    for (const TweenRecord* r : active)
        if (r->isAlive && !r->isNested && !r->isComplete && r->id == id) return true;
    return false;
}

}  // namespace engine::tween
