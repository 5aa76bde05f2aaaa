/*
 * Looks up the live record behind a handle and reads or changes its fields. The setters do nothing
 * when the lookup fails and return the handle either way, so calls can be chained without checks.
 * Pause and play flip a flag on the record, while kill, complete and restart go through the
 * module, which may put them off until a running update of that record has ended.
 */
#include "engine/tween/TweenControl.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"

namespace engine::tween {

using detail::TweenRecord;

// The record is looked up afresh on each call and not stored, because it can be released and its
// slot reused once the animation is dead.
template <class Self>
TweenRecord* TweenControl<Self>::record() const {
    TweenModule* m = TweenModule::existing();
    return m ? m->find(id) : nullptr;
}

template <class Self>
bool TweenControl<Self>::isActive() const {
    return record() != nullptr;
}

template <class Self>
bool TweenControl<Self>::isPlaying() const {
    TweenRecord* r = record();
    if (!r) return false;
    // Pausing applies to the top-level animation, so a nested tween answers from its root's flags.
    // Its own isComplete counts too: a child that has finished inside a running sequence reports
    // false.
    const TweenRecord& top = *r->root;
    return top.isPlaying && !top.isComplete && !r->isComplete;
}

template <class Self>
bool TweenControl<Self>::isComplete() const {
    TweenRecord* r = record();
    return r && r->isComplete;
}

template <class Self>
float TweenControl<Self>::duration() const {
    TweenRecord* r = record();
    return r ? r->duration : 0.f;
}

template <class Self>
Self& TweenControl<Self>::setEase(Ease ease) {
    if (TweenRecord* r = record()) {
        r->ease = ease;
        r->overshoot = kDefaultOvershoot;
        r->isCurveEase = false;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::setEase(Ease ease, float overshoot) {
    if (TweenRecord* r = record()) {
        r->ease = ease;
        r->overshoot = overshoot;
        r->isCurveEase = false;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::setEase(const AnimationCurve& curve) {
    if (TweenRecord* r = record()) {
        r->curve = curve;
        r->isCurveEase = true;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::setDelay(float seconds) {
    if (TweenRecord* r = record()) {
        r->delay = seconds > 0.f ? seconds : 0.f;
        // Before the start the new delay replaces whatever is left: with 0.5 s left, setDelay(2)
        // waits 2 s more. After the start it is just stored for a restart that includes the delay.
        if (!r->isStarted) r->delayLeft = r->delay;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::setLoops(int count, LoopType type) {
    if (TweenRecord* r = record()) {
        // -3 becomes -1 (for ever), 0 becomes 1 and 4 stays 4.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::setRelative(bool isRelative) {
    if (TweenRecord* r = record()) r->isRelative = isRelative;
    return self();
}

template <class Self>
Self& TweenControl<Self>::setId(std::string_view value) {
    if (TweenRecord* r = record()) r->id.assign(value);
    return self();
}

template <class Self>
Self& TweenControl<Self>::setTarget(Object* target) {
    if (TweenRecord* r = record()) {
        r->target = target;
        // The flag tells an animation without a target from one whose target was destroyed. Left
        // true with a null target, it would make targetsAlive() fail and the animation would be
        // discarded.
        r->isTargetSet = target != nullptr;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::setIgnoreTimeScale(bool ignore) {
    if (TweenRecord* r = record()) r->isIgnoringTimeScale = ignore;
    return self();
}

template <class Self>
Self& TweenControl<Self>::setAutoKill(bool autoKill) {
    if (TweenRecord* r = record()) r->isAutoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenControl<Self>::onStart(std::function<void()> callback) {
    if (TweenRecord* r = record()) r->startCallback = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControl<Self>::onUpdate(std::function<void()> callback) {
    if (TweenRecord* r = record()) {
        r->updateCallback = std::move(callback);
        r->isUpdateCallbackSet = bool(r->updateCallback);
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::onStepComplete(std::function<void()> callback) {
    if (TweenRecord* r = record()) r->stepCompleteCallback = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControl<Self>::onComplete(std::function<void()> callback) {
    if (TweenRecord* r = record()) r->completeCallback = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControl<Self>::onKill(std::function<void()> callback) {
    if (TweenRecord* r = record()) r->killCallback = std::move(callback);
    return self();
}

template <class Self>
void TweenControl<Self>::kill(bool complete) {
    if (TweenRecord* r = record()) TweenModule::existing()->kill(*r, complete);
}

template <class Self>
void TweenControl<Self>::complete(bool withCallbacks) {
    if (TweenRecord* r = record()) TweenModule::existing()->complete(*r, withCallbacks);
}

template <class Self>
void TweenControl<Self>::pause() {
    TweenRecord* r = record();
    if (r && !r->isNested) r->isPlaying = false;
}

template <class Self>
void TweenControl<Self>::play() {
    TweenRecord* r = record();
    // On a completed animation that was kept alive this flag alone moves nothing; advance() skips
    // it until restart() clears isComplete.
    if (r && !r->isNested) r->isPlaying = true;
}

template <class Self>
void TweenControl<Self>::restart(bool includeDelay) {
    if (TweenRecord* r = record()) TweenModule::existing()->restart(*r, includeDelay);
}

// The member bodies are defined here and not in the header, so another handle type needs its own
// line here to link.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

}  // namespace engine::tween
