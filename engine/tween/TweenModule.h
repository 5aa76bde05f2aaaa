// TweenModule: the tween engine's state for one runtime, and its frame step (step 6 of the frame:
// scaled animations by deltaTime, unscaled ones and delayed calls by unscaledDeltaTime).
//
// Animations live in pooled records with stable addresses; handles find them by slot and serial.
// A killed record stays in its slot until no operation of the module is running, so that a
// callback may kill anything (itself included) at any time.
//
// The parts: TweenPool holds the records, TweenChannels reads, computes and writes a tweener's
// values (its header says how to add a channel), SequenceTimeline plays a sequence's items;
// this module runs the frame step, the lifecycle (start, loops, completion, kill, restart)
// and callbacks.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/tween/TweenRecord.h"

namespace engine::tween {

class TweenPool;
class SequenceTimeline;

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
    friend class SequenceTimeline;
    struct Scope;
    template <class Match, class Op>
    int forEachTop(Match&& match, Op&& op);

    void advance(detail::TweenRecord& r, float dt);
    void advanceFully(detail::TweenRecord& r, float dt);
    bool startup(detail::TweenRecord& r, bool withCallbacks);
    void finish(detail::TweenRecord& r, bool withCallbacks);
    void runPending(detail::TweenRecord& r);
    void rewind(detail::TweenRecord& r);
    // Runs a callback of `r` unless `r` died or a target of its root was destroyed (which kills
    // the root silently). Returns whether `r` still lives.
    bool invoke(detail::TweenRecord& r, std::function<void()>& callback, bool isOnce);
    void discard(detail::TweenRecord& r, bool runKillCallbacksToo);
    void collect();

    std::unique_ptr<TweenPool> pool;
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
