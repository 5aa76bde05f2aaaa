// SequenceTimeline: how a sequence plays its items. Items sit at times on the sequence's
// timeline; moving the playhead (eased, per loop) drives each nested animation to its local
// time and fires the callbacks it passes, in time order even across a long frame.
#pragma once

#include <functional>

#include "engine/tween/TweenRecord.h"

namespace engine::tween {

class TweenModule;

class SequenceTimeline {
public:
    explicit SequenceTimeline(TweenModule& module) : module(module) {}

    // Puts `child` on the timeline of `sequence` at `time` (join: at the last item's time; a
    // negative time appends). False, with a warning, when it cannot go there.
    static bool add(detail::TweenRecord& sequence, detail::TweenRecord& child, double time, bool isJoin);
    static void addCallback(detail::TweenRecord& sequence, double time, std::function<void()> callback);
    static void addInterval(detail::TweenRecord& sequence, double seconds, bool isPrepend);
    // Marks every callback of the sequence (nested ones included) as not fired yet.
    static void resetFired(detail::TweenRecord& s);

    // Moves sequence `s` to `pos` seconds into loop `loop`, playing the loops between.
    bool setLoopPosition(detail::TweenRecord& s, int loop, double pos, bool withCallbacks);
    // Moves the playhead to the eased place of `pos` in loop `loop`.
    bool playInLoop(detail::TweenRecord& s, int loop, double pos, bool withCallbacks);
    // Moves the playhead to `head`, forwards or back. Each returns false once the sequence's
    // root has died on the way.
    bool moveHead(detail::TweenRecord& s, double head, bool withCallbacks);

private:
    // Drives a nested animation to `local` seconds of its item (its delay included).
    bool childGoto(detail::TweenRecord& c, double local, bool withCallbacks);

    TweenModule& module;
};

}  // namespace engine::tween
