// Sequence: a timeline of tweens, nested sequences, intervals and callbacks, played as one
// animation. Positions are fixed when an item is added; a sequence takes no items once it has
// started. Its ease maps its whole timeline (each loop), so four tweens inserted at 0 under an
// in-out-sine sequence all follow that ease on top of their own.
//
// When a frame jumps past several items, each skipped item is finished at its end value and the
// callbacks run in time order. Inserted callbacks run when the playhead passes them going
// forward (a yoyo's way back runs none).
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenControl.h"

namespace engine::tween {

class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::HandleId handle) : TweenControl(handle) {}

    // Adds at the end of the timeline.
    Sequence& append(const Tween& tween);
    Sequence& append(const Sequence& sequence);
    // Adds at the start time of the item added last.
    Sequence& join(const Tween& tween);
    Sequence& join(const Sequence& sequence);
    // Adds at `time` seconds from the start of the timeline.
    Sequence& insert(float time, const Tween& tween);
    Sequence& insert(float time, const Sequence& sequence);
    // Lengthens the timeline by an empty stretch.
    Sequence& appendInterval(float seconds);
    // Shifts every item later by an empty stretch at the start.
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float time, std::function<void()> callback);

private:
    Sequence& add(detail::HandleId child, float time, bool isJoin);
};

}  // namespace engine::tween
