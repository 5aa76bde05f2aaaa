/*
 * Forwards each builder call to the TweenModule, which works on the sequence's record. Tweens and
 * nested sequences share add(), while intervals and callbacks go to the module directly. Every
 * call returns *this, so chaining goes on even when the sequence has no record and the call did
 * nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenModule.h"

namespace engine::tween {

using detail::TweenRecord;

// A time of -1 stands for the end of the timeline. A child whose handle is no longer found is
// skipped without notice.
Sequence& Sequence::add(detail::HandleId child, float time, bool isJoin) {
    TweenRecord* s = record();
    TweenModule* m = TweenModule::existing();
    if (!s || !m) return *this;
    if (TweenRecord* c = m->find(child)) m->addToSequence(*s, *c, time, isJoin);
    return *this;
}

Sequence& Sequence::append(const Tween& tween) {
    return add(tween.handleId(), -1.f, false);
}
Sequence& Sequence::append(const Sequence& sequence) {
    return add(sequence.handleId(), -1.f, false);
}
Sequence& Sequence::join(const Tween& tween) {
    return add(tween.handleId(), 0.f, true);
}
Sequence& Sequence::join(const Sequence& sequence) {
    return add(sequence.handleId(), 0.f, true);
}
Sequence& Sequence::insert(float time, const Tween& tween) {
    // Negative times become 0, so an insert can't be taken for the -1 of an append; insert(-2,
    // tween) starts at 0.
    return add(tween.handleId(), time > 0.f ? time : 0.f, false);
}
Sequence& Sequence::insert(float time, const Sequence& sequence) {
    return add(sequence.handleId(), time > 0.f ? time : 0.f, false);
}

Sequence& Sequence::appendInterval(float seconds) {
    if (TweenRecord* s = record()) TweenModule::existing()->addInterval(*s, seconds, false);
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    if (TweenRecord* s = record()) TweenModule::existing()->addInterval(*s, seconds, true);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    // Uses the same -1 end marker as append(); without a record the callback is dropped and never
    // runs.
    if (TweenRecord* s = record()) TweenModule::existing()->addCallback(*s, -1.0, std::move(callback));
    return *this;
}

Sequence& Sequence::insertCallback(float time, std::function<void()> callback) {
    if (TweenRecord* s = record())
        TweenModule::existing()->addCallback(*s, time > 0.f ? time : 0.f, std::move(callback));
    return *this;
}

}  // namespace engine::tween
