/*
 * Plays a sequence by moving a playhead over a list of items kept sorted by start time, each item
 * being either a nested animation or a callback. While the sequence is being built, add,
 * addCallback and addInterval fill that list and stretch the duration; they refuse a sequence that
 * has started. During playback setLoopPosition works through the loops, playInLoop turns a time in
 * a loop into an eased playhead, and moveHead brings the items to it. Nested sequences recurse
 * through childGoto back into setLoopPosition. A false result means that something died or failed
 * to start, and callers must stop at once.
 */
#include "engine/tween/SequenceTimeline.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenChannels.h"
#include "engine/tween/TweenModule.h"

namespace engine::tween {

using detail::Kind;
using detail::kTimeEpsilon;
using detail::SequenceItem;
using detail::TweenRecord;

namespace {

// Covers the whole subtree, because moveHead at any depth asks its own record's root whether
// playback may go on.
void setRoot(TweenRecord& r, TweenRecord* root) {
    r.root = root;
    for (SequenceItem& it : r.items)
        if (it.child) setRoot(*it.child, root);
}

}  // namespace

void SequenceTimeline::resetFired(TweenRecord& s) {
    for (SequenceItem& it : s.items) {
        if (it.child)
            resetFired(*it.child);
        else
            it.isFired = false;
    }
}

// Splits the item's local time into delay, loop and position in the loop. With a delay of 0.5, a
// duration of 1 and 3 loops, local 2.75 gives t = 2.25, so loop 1 is the last one finished and the
// animation stands 0.25 into loop 2.
bool SequenceTimeline::childGoto(TweenRecord& c, double local, bool withCallbacks) {
    c.position = local;
    const double t = local - double(c.delay);
    if (t < 0.0) {
        // Inside the delay a started animation is put back to its start value, which happens on a
        // rewind. One that has not started is left alone, so its target stays untouched until the
        // delay is over.
        if (c.isStarted) {
            if (c.kind == Kind::Tweener) {
                TweenChannels::applyAt(c, 0, 0.0);
                c.completedLoops = 0;
            } else if (!setLoopPosition(c, 0, 0.0, false)) {
                return false;
            }
            c.isComplete = false;
        }
        return c.isAlive;
    }
    if (!c.isStarted && !module.startup(c, withCallbacks)) return false;
    const int loops = std::max(1, c.loops);
    const double dur = c.duration;
    // A zero duration counts as done here, so the division into loops below runs for positive
    // durations.
    const bool isDone = t >= dur * loops - kTimeEpsilon;
    int loop = loops - 1;
    double pos = dur;
    if (!isDone) {
        // Rounding in the reciprocal can push the product up to the next whole number. The min
        // keeps the loop index in range and the max keeps the position from going slightly
        // negative.
        loop = std::min(loops - 1, int(t * double(c.invDuration)));
        pos = std::max(0.0, t - loop * dur);
    }
    if (c.kind == Kind::Tweener) {
        if (isDone)
            TweenChannels::applyFinal(c, loop);
        else
            TweenChannels::applyAt(c, loop, pos);
        c.completedLoops = loop;
    } else if (!setLoopPosition(c, loop, pos, withCallbacks)) {
        return false;
    }
    if (withCallbacks && c.isUpdateCallbackSet && !module.invoke(c, c.updateCallback, false)) return false;
    // Completion is reported on the change to complete, not on each visit to the end. Moving back
    // before the end clears the flag, so reaching the end again reports it again.
    if (isDone && !c.isComplete) {
        c.isComplete = true;
        if (withCallbacks && c.completeCallback && !module.invoke(c, c.completeCallback, false)) return false;
    } else if (!isDone) {
        c.isComplete = false;
    }
    return c.isAlive;
}

// completedLoops doubles as the index of the loop the playhead is in. Going from loop 0 to loop 2
// plays loops 0 and 1 to their ends, with a step callback after each, and then moves to the
// position in loop 2.
bool SequenceTimeline::setLoopPosition(TweenRecord& s, int loop, double pos, bool withCallbacks) {
    if (s.completedLoops > loop) {
        // Back into an earlier loop (a parent rewinding): start over, then replay silently.
        if (!moveHead(s, 0.0, false)) return false;
        // Moving back to 0 leaves callbacks that sit exactly at 0 marked as fired, so they need
        // this separate reset.
        SequenceTimeline::resetFired(s);
        s.completedLoops = 0;
        withCallbacks = false;
    }
    while (s.completedLoops < loop) {
        if (!playInLoop(s, s.completedLoops, s.duration, withCallbacks)) return false;
        if (withCallbacks && s.stepCompleteCallback && !module.invoke(s, s.stepCompleteCallback, false))
            return false;
        ++s.completedLoops;
        // Restart and incremental loops begin again at 0, and the jump back is silent. A yoyo loop
        // begins where the last one ended, so the playhead stays; after an even number of loops it
        // is back at the start and the callbacks are armed for the next forward pass.
        if (s.loopType != LoopType::Yoyo) {
            if (!moveHead(s, 0.0, false)) return false;
            SequenceTimeline::resetFired(s);
        } else if ((s.completedLoops & 1) == 0) {
            SequenceTimeline::resetFired(s);
        }
    }
    return playInLoop(s, loop, pos, withCallbacks);
}

bool SequenceTimeline::playInLoop(TweenRecord& s, int loop, double pos, bool withCallbacks) {
    const double dur = s.duration;
    // A sequence without length counts as fully played, which also avoids using the reciprocal of
    // zero.
    double frac = dur > 0.0 ? pos * double(s.invDuration) : 1.0;
    // Odd yoyo loops run backwards: with a duration of 2, a position of 0.5 in loop 1 gives 0.25,
    // turned into 0.75, so the head is at 1.5 under linear easing.
    if (s.loopType == LoopType::Yoyo && (loop & 1)) frac = 1.0 - frac;
    double head;
    if (frac >= 1.0)
        head = dur;
    else if (frac <= 0.0)
        head = 0.0;
    else
        head = double(detail::easedProgress(s, float(frac))) * dur;
    return moveHead(s, head, withCallbacks);
}

// Going forward from 0 to 2 past a tween ending at 1 and a callback at 1.5 takes three steps: 1,
// 1.5 and 2. Going back takes a single step. A move to the current playhead counts as forward,
// which is how callbacks at time 0 get their turn.
bool SequenceTimeline::moveHead(TweenRecord& s, double head, bool withCallbacks) {
    TweenRecord& root = *s.root;
    for (;;) {
        const double cur = s.playhead;
        if (head >= cur) {
            // Forward in steps that end where an item ends or a callback sits, so that
            // everything a long frame passes happens in time order.
            if (!(s.nextEvent > cur)) {
                // nextEvent caches the nearest event after the playhead, so the scan runs again
                // once that event has been reached or the cache has been invalidated. Infinity
                // means no event is left.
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
                    // Marked even when callbacks are off, so a callback passed silently does not
                    // fire late on the next audible move.
                    it.isFired = true;
                    if (withCallbacks && !module.invoke(s, s.itemCallbacks[size_t(it.callback)], false))
                        return false;
                    continue;
                }
                TweenRecord& c = *it.child;
                // The clamp holds an item at its end once the playhead has passed it, and absorbs
                // the small negative value the tolerance above lets through.
                double local = std::clamp(next - it.time, 0.0, it.length);
                if (c.isStarted && local == c.position) continue;
                if (c.isComplete && local >= it.length) continue;
                // A started one-loop tweener in the middle of its run: just its value.
                if (c.kind == Kind::Tweener && c.isStarted && c.loops == 1) {
                    // Both ends are excluded: the delay, the start and completion need the
                    // bookkeeping in childGoto.
                    double t = local - double(it.delay);
                    if (t > 0.0 && t < double(c.duration) - kTimeEpsilon) {
                        c.position = local;
                        c.isComplete = false;
                        TweenChannels::applyAt(c, 0, t);
                        if (withCallbacks && c.isUpdateCallbackSet && !module.invoke(c, c.updateCallback, false))
                            return false;
                        continue;
                    }
                }
                if (!childGoto(c, local, withCallbacks)) return false;
            }
        } else {
            s.playhead = head;
            // Events behind the old playhead may lie ahead again, so the cached one is dropped and
            // the next forward move rescans.
            s.nextEvent = -std::numeric_limits<double>::infinity();
            // Reverse order lets the earliest item write last, so its value stands when several
            // items drive the same property. Item callbacks are armed again here but not invoked.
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
        // A callback may have ended the whole tree during this pass, so this is checked before
        // another step.
        if (!root.isAlive) return false;
        if (s.playhead == head) return true;
    }
}

bool SequenceTimeline::add(TweenRecord& s, TweenRecord& c, double time, bool isJoin) {
    auto refuse = [](const char* why) {
        Log::warning(std::string("Sequence: ") + why);
        return false;
    };
    if (s.kind != Kind::Sequence) return refuse("not a sequence");
    if (s.isStarted) return refuse("cannot add to a sequence that has started");
    // The parent stored this sequence's length when it was added, so later growth would go
    // unnoticed. Together with the next check this also rules out cycles.
    if (s.isNested) return refuse("cannot add to a sequence that is inside another");
    if (&s == &c) return refuse("a sequence cannot contain itself");
    if (c.isNested) return refuse("the animation is already in a sequence");
    if (c.isStarted) return refuse("the animation has already started");
    if (c.kind == Kind::DelayedCall)
        return refuse("a delayed call cannot go into a sequence; insert a callback");
    // An item needs a finite length to have an end on the timeline.
    if (c.loops < 0) {
        Log::warning("Sequence: an item with infinite loops plays one loop");
        c.loops = 1;
    }
    // The delay counts once, before the first loop: 0.5 + 1 * 3 = 3.5.
    double length = double(c.delay) + double(c.duration) * c.loops;
    double at = isJoin ? s.lastItemTime : (time < 0.0 ? double(s.duration) : time);
    c.isNested = true;
    setRoot(c, s.root);
    SequenceItem item;
    item.child = &c;
    item.time = at;
    item.length = length;
    item.delay = c.delay;
    // upper_bound places the new item after others with the same time, so they are processed in
    // the order they were added when playing forward.
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), at,
                                [](double t, const SequenceItem& i) { return t < i.time; });
    s.items.insert(pos, std::move(item));
    s.duration = float(std::max(double(s.duration), at + length));
    s.lastItemTime = at;
    return true;
}

// Items refer to callbacks by index into itemCallbacks, so sorted insertion can move items without
// breaking the link. A callback placed beyond the end lengthens the sequence.
void SequenceTimeline::addCallback(TweenRecord& s, double time, std::function<void()> callback) {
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

// With a duration of 2, appending 1 second gives 3: a later join lands at 2, where the gap begins,
// and a later append at 3. Prepending shifts all items equally, so their order holds, and shifts
// lastItemTime so that joins still line up.
void SequenceTimeline::addInterval(TweenRecord& s, double seconds, bool isPrepend) {
    if (s.kind != Kind::Sequence || s.isStarted || s.isNested || seconds <= 0.0) return;
    if (isPrepend) {
        for (SequenceItem& it : s.items) it.time += seconds;
        s.lastItemTime += seconds;
    } else {
        s.lastItemTime = s.duration;
    }
    s.duration = float(double(s.duration) + seconds);
}

}  // namespace engine::tween
