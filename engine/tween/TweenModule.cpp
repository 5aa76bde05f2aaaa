/*
 * Owns the animation records, moves the top-level ones once per frame step and carries out kill,
 * complete and restart. advance() handles a record that stays inside its loop; advanceFully() and
 * finish() take over for delays, starts, loop ends and completion. User callbacks may call back
 * into the module, so dead records stay in memory until the outermost Scope ends. While a record's
 * busy count is above zero, completing or restarting it is noted in pending flags, which
 * runPending() carries out afterwards. Nested records are skipped here and move through their
 * sequence's timeline.
 */
#include "engine/tween/TweenModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/SequenceTimeline.h"
#include "engine/tween/TweenChannels.h"
#include "engine/tween/TweenPool.h"

namespace engine::tween {

using detail::Channel;
using detail::Kind;
using detail::kTimeEpsilon;
using detail::SequenceItem;
using detail::TweenRecord;
using detail::ValueKind;

namespace {

TweenModule* current = nullptr;
ProcessState::Registrar resetCurrent([] { current = nullptr; });

// Serials stay unique across runtimes (and ProcessState resets), so that a handle kept from an
// earlier runtime can never name a record of a later one.
uint64_t nextSerial = 0;

bool itemTargetsAlive(const TweenRecord& r);

// A target or subject reads as null once its object is destroyed, so a set flag with an empty
// target means the owner is gone. One dead target anywhere inside a sequence makes the whole
// sequence count as dead.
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

}  // namespace

// Keeps dead records in place until the outermost operation ends.
struct TweenModule::Scope {
    explicit Scope(TweenModule& m) : module(m) { ++module.depth; }
    ~Scope() {
        // A callback run by animate() may call kill(), which opens a second Scope: depth goes 1,
        // 2, 1, and nothing is released while the outer loop still holds its record.
        if (--module.depth == 0) module.collect();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    TweenModule& module;
};

TweenModule::TweenModule() : pool(std::make_unique<TweenPool>()) {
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
    // Both kinds share one pool and one active list, so 200 tweens and 50 sequences reserve 250
    // entries.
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
    // Negative values and NaN become 0, and advanceFully() then finishes the animation on the
    // update that starts it.
    r.duration = duration > 0.f ? duration : 0.f;
    if (target) {
        r.target = target;
        r.isTargetSet = true;
    }
    if (kind == Kind::Sequence)
        ++sequencesAlive;
    else
        ++tweensAlive;
    // The counts include nested animations, since markDead() is what lowers them. The flag limits
    // this to one warning until setCapacity() clears it.
    if (!isCapacityWarned && (tweensAlive > tweenCap || sequencesAlive > sequenceCap)) {
        isCapacityWarned = true;
        Log::warning("Tween capacity of " + std::to_string(tweenCap) + " tweens and " +
                     std::to_string(sequenceCap) + " sequences exceeded (" + std::to_string(tweensAlive) +
                     " and " + std::to_string(sequencesAlive) + " alive); growing");
    }
    active.push_back(&r);
    return r;
}

// The serial check rejects a handle whose slot now holds a newer record, and the isAlive check
// rejects one that was killed but still waits in the graveyard.
TweenRecord* TweenModule::find(detail::HandleId id) const {
    if (id.serial == 0) return nullptr;
    TweenRecord* r = pool->at(id.slot);
    return r && r->serial == id.serial && r->isAlive ? r : nullptr;
}

void TweenModule::animate(float deltaTime, float unscaledDeltaTime) {
    Scope scope(*this);
    const uint32_t frame = uint32_t(Time::frameCount());
    // The count is fixed up front, so animations appended by callbacks are not visited in this
    // pass. Indexing is needed because such an append may reallocate the list.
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
    // Set before the loop: from here on invoke() runs no callback and discard() skips the kill
    // callbacks.
    isShuttingDown = true;
    for (size_t i = 0; i < active.size(); ++i)
        if (active[i]->isAlive && !active[i]->isNested) discard(*active[i], false);
}

void TweenModule::advance(TweenRecord& r, float dt) {
    // Written as !(dt > 0) so that NaN is rejected along with zero and negative steps.
    if (!r.isPlaying || r.isComplete || !(dt > 0.f)) return;
    // A running tweener that stays inside its loop: the common case, kept short.
    if (r.kind == Kind::Tweener && r.isStarted && r.delayLeft <= 0.0) {
        const double pos = r.position + double(dt);
        // A position within kTimeEpsilon of the end is left to advanceFully(), so rounding cannot
        // cost an extra frame. With a duration of 1 s, going from 0.5 by 0.1 stays here.
        if (pos < double(r.duration) - kTimeEpsilon) {
            r.position = pos;
            TweenChannels::applyAt(r, r.completedLoops, pos);
            if (r.isUpdateCallbackSet) {
                // While busy is raised, a complete or restart asked for by the callback is just
                // noted. It runs below once the count is back at zero.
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
            if (SequenceTimeline(*this).playInLoop(r, r.completedLoops, pos, true) && r.isUpdateCallbackSet)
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
        // Time beyond the delay goes into the animation: with 0.1 s left and a step of 0.25 s, it
        // starts 0.15 s in.
        d = std::max(0.0, -r.delayLeft);
        r.delayLeft = 0.0;
    }
    ++r.busy;
    struct Done {
        TweenModule& m;
        TweenRecord& r;
        // A destructor does this because the code below has many early returns, and each must
        // lower busy and run what is pending.
        ~Done() {
            if (--r.busy == 0 && r.hasPending()) m.runPending(r);
        }
    } done{*this, r};

    if (!r.isStarted && !startup(r, true)) return;
    const double dur = r.duration;
    // Must come before the division by dur. A zero-length animation finishes at once, even with
    // infinite loops.
    if (dur <= 0.0) {
        finish(r, true);
        return;
    }
    double pos = r.position + d;
    int crossed = 0;
    if (pos >= dur - kTimeEpsilon) {
        // Whole loops passed in this step: with a duration of 0.5 and pos 1.3, n is 2 and 0.3
        // remains. If one of 3 loops was already done, 1 + 2 reaches 3 and the animation finishes.
        double n = std::floor((pos + kTimeEpsilon) / dur);
        if (r.loops >= 0 && double(r.completedLoops) + n >= double(r.loops)) {
            finish(r, true);
            return;
        }
        // Infinite loops only: a frame never passes more loops than this usefully.
        n = std::min(n, 1e6);
        crossed = int(n);
        // When pos lies just short of the loop end but within the epsilon, n is 1 and the
        // difference is slightly negative, so it is clamped to 0.
        pos = std::max(0.0, pos - n * dur);
    }
    const int loop = r.completedLoops + crossed;
    r.position = pos;
    switch (r.kind) {
        case Kind::Tweener:
            r.completedLoops = loop;
            TweenChannels::applyAt(r, loop, pos);
            break;
        case Kind::Sequence:
            if (!SequenceTimeline(*this).setLoopPosition(r, loop, pos, true)) return;
            break;
        case Kind::DelayedCall:
            r.completedLoops = loop;
            break;
    }
    if (r.isUpdateCallbackSet && !invoke(r, r.updateCallback, false)) return;
    // Crossing two loops in one frame makes two calls, both after the position has been updated.
    // Sequences are left out of this loop.
    if (r.kind != Kind::Sequence && r.stepCompleteCallback) {
        for (int i = 0; i < crossed; ++i)
            if (!invoke(r, r.stepCompleteCallback, false)) return;
    }
}

// Runs once in a record's life, as restart() leaves isStarted set: the captured start values are
// reused and the start callback does not run again. Values are captured before that callback, so
// changes it makes do not affect them. False means the animation must not be touched further.
bool TweenModule::startup(TweenRecord& r, bool withCallbacks) {
    r.isStarted = true;
    r.invDuration = r.duration > 0.f ? 1.f / r.duration : 0.f;
    if (r.kind == Kind::Tweener && !r.isValueCaptured) TweenChannels::capture(r);
    if (withCallbacks && r.startCallback) return invoke(r, r.startCallback, true);
    return r.isAlive;
}

void TweenModule::finish(TweenRecord& r, bool withCallbacks) {
    // Zero-based index of the loop to end on: 2 for three loops. Infinite loops end on the current
    // one.
    const int last = r.loops >= 0 ? std::max(0, r.loops - 1) : r.completedLoops;
    switch (r.kind) {
        case Kind::Tweener:
            TweenChannels::applyFinal(r, last);
            break;
        case Kind::Sequence:
            if (!SequenceTimeline(*this).setLoopPosition(r, last, r.duration, withCallbacks)) return;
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
    // The action is the purpose of a delayed call, so it runs even when withCallbacks is false.
    // With auto-kill it is moved out and used up; otherwise it is kept for a restart.
    if (r.kind == Kind::DelayedCall && !invoke(r, r.action, r.isAutoKill)) return;
    if (withCallbacks && r.completeCallback && !invoke(r, r.completeCallback, r.isAutoKill)) return;
    if (r.isAutoKill) discard(r, withCallbacks);
}

// Complete goes first because kill(r, true) sets both flags and expects the end to be reached
// before the kill. Each flag is cleared before acting, so that the nested runPending() inside
// complete() does not repeat it. A restart requested from the complete callback is dropped if
// auto-kill has already discarded the record.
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

void TweenModule::rewind(TweenRecord& r) {
    if (!r.isStarted) return;
    if (r.kind == Kind::Tweener) {
        TweenChannels::applyAt(r, 0, 0.0);
    } else if (r.kind == Kind::Sequence) {
        SequenceTimeline(*this).moveHead(r, 0.0, false);
        SequenceTimeline::resetFired(r);
    }
}

// Runs a user callback and tells the caller whether it may go on. Targets are checked through the
// root both before and after, because the callback may destroy an object that any part of the
// sequence depends on. On false the caller must return without touching the animation's state
// again.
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
        // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep
        // the callback from running twice.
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
    // Checked again per record because a kill callback that ran just before may have destroyed
    // this one's target.
    if (!r.killCallback || (r.isTargetSet && !r.target)) return;
    std::function<void()> cb = std::move(r.killCallback);
    r.killCallback = nullptr;
    cb();
}
}  // namespace

// Everything is marked dead before any kill callback runs, so a callback that kills the same
// animation again finds nothing to do. Whether to call is decided first, while the record is still
// intact. A nested record is not queued for release by itself; just a root goes into the
// graveyard.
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
    // Keeps depth above zero, so a Scope opened by a destructor during release does not enter
    // collect() again.
    ++depth;
    if (isCompactNeeded) {
        isCompactNeeded = false;
        // Comes before the release loop because the test reads each record's flags.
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
        // Still alive here when auto-kill is off, or when it had completed earlier and complete()
        // returned at once.
        if (r.isAlive && !r.busy) discard(r, true);
        return;
    }
    // A plain kill need not wait for busy: the record stays in memory until the outermost Scope
    // ends, and the running update stops when it sees isAlive is false.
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
        // Completing skips the remaining delay, but startup() still runs because finish() needs
        // the captured values.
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
    // isStarted is left alone, so the next update continues from the values captured the first
    // time.
    rewind(r);
    r.completedLoops = 0;
    r.position = 0.0;
    r.delayLeft = includeDelay ? double(r.delay) : 0.0;
    r.isComplete = false;
    r.isPlaying = true;
}

// With a value, the tween runs from it to the given end; with null, from the given end back to the
// current value. Currently at 5 with an end of 8, a value of 2 gives 2 to 8 (change 6), and null
// gives 8 to 5 (change -3).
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
    Vec4 cur = r.isValueCaptured ? r.start : TweenChannels::ownForm(r.valueKind, TweenChannels::read(r));
    auto resolve = [&](const Vec4& v, bool relative, bool euler) {
        return TweenChannels::resolveValue(r.valueKind, cur, v, relative, euler);
    };
    // An end that was already captured is in its final form; resolving it again would apply a
    // relative offset twice.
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
    // Written at once, so the object shows the start value during the delay too.
    TweenChannels::write(r, TweenChannels::toChannel(r, r.start));
}

bool TweenModule::addToSequence(TweenRecord& s, TweenRecord& c, double time, bool isJoin) {
    if (!SequenceTimeline::add(s, c, time, isJoin)) return false;
    // The child now plays through its sequence; the frame step drops it from its list.
    isCompactNeeded = true;
    return true;
}

void TweenModule::addCallback(TweenRecord& s, double time, std::function<void()> callback) {
    SequenceTimeline::addCallback(s, time, std::move(callback));
}

void TweenModule::addInterval(TweenRecord& s, double seconds, bool isPrepend) {
    SequenceTimeline::addInterval(s, seconds, isPrepend);
}

template <class Match, class Op>
int TweenModule::forEachTop(Match&& match, Op&& op) {
    Scope scope(*this);
    int n = 0;
    // As in animate(), animations added by callbacks during the operation are not visited. A match
    // is counted even if its operation is deferred because the record is busy.
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = *active[i];
        if (!r.isAlive || r.isNested || !match(r)) continue;
        ++n;
        op(r);
    }
    return n;
}

// The id is viewed, not copied, so its characters must stay valid until all kill callbacks have
// returned.
int TweenModule::killById(std::string_view id, bool complete) {
    return forEachTop([id](const TweenRecord& r) { return r.id == id; },
                      [this, complete](TweenRecord& r) { kill(r, complete); });
}

int TweenModule::killTarget(const Object* target, bool complete) {
    // Without this, null would match records whose target was set and has since been destroyed.
    if (!target) return 0;
    return forEachTop([target](const TweenRecord& r) { return belongsTo(r, target); },
                      [this, complete](TweenRecord& r) { kill(r, complete); });
}

int TweenModule::killAll(bool complete) {
    return forEachTop([](const TweenRecord&) { return true; },
                      [this, complete](TweenRecord& r) { kill(r, complete); });
}

int TweenModule::completeById(std::string_view id, bool withCallbacks) {
    // complete() ignores animations that are already complete, so they are filtered out here to
    // keep them out of the count.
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
    // Completed animations that were kept alive match as well, since restarting them is a normal
    // use.
    return forEachTop([id](const TweenRecord& r) { return r.id == id; },
                      [this, includeDelay](TweenRecord& r) { restart(r, includeDelay); });
}

int TweenModule::restartTarget(const Object* target, bool includeDelay) {
    if (!target) return 0;
    return forEachTop([target](const TweenRecord& r) { return belongsTo(r, target); },
                      [this, includeDelay](TweenRecord& r) { restart(r, includeDelay); });
}

// Nested records are skipped in the list but found through their root by belongsTo(). A child that
// has finished still counts while its sequence runs.
bool TweenModule::isTweening(const Object* target) const {
    if (!target) return false;
    for (const TweenRecord* r : active)
        if (r->isAlive && !r->isNested && !r->isComplete && belongsTo(*r, target)) return true;
    return false;
}

// Compares the ids of top-level animations, so an id set on a tween inside a sequence does not
// match.
bool TweenModule::isTweening(std::string_view id) const {
    for (const TweenRecord* r : active)
        if (r->isAlive && !r->isNested && !r->isComplete && r->id == id) return true;
    return false;
}

}  // namespace engine::tween
