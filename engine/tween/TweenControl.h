// TweenControl: the options and controls shared by tweens, sequences and delayed calls.
//
// A handle names one animation by slot and serial number. It stays safe to keep after the
// animation has completed or been killed: it then reports !isActive() and ignores every call.
// Options are meant to be set right after creation, before the animation first updates (and
// before it goes into a sequence); an animation inside a sequence is driven by that sequence and
// ignores its own play, pause, kill and complete.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {
class Object;
}

namespace engine::tween {

class AnimationCurve;

enum class LoopType : uint8_t {
    // Every loop starts again from the start value.
    Restart,
    // Loops alternate direction: two loops go there and back once.
    Yoyo,
    // Every loop continues from where the previous one ended (tweens of plain values only).
    Incremental,
};

namespace detail {
struct TweenRecord;
struct HandleId {
    uint32_t slot = 0;
    uint64_t serial = 0;
};
}  // namespace detail

template <class Self>
class TweenControl {
public:
    // Alive: not yet completed (or kept after completion) and not killed.
    bool isActive() const;
    // Alive, not paused and not complete.
    bool isPlaying() const;
    // Completed but kept alive (see setAutoKill).
    bool isComplete() const;
    // Seconds of one loop (without the delay); 0 when inactive.
    float duration() const;

    Self& setEase(Ease ease);
    Self& setEase(Ease ease, float overshoot);
    Self& setEase(const AnimationCurve& curve);
    Self& setDelay(float seconds);
    // `count` loops in all, -1 for ever.
    Self& setLoops(int count, LoopType type = LoopType::Restart);
    // End values count from the start value.
    Self& setRelative(bool isRelative = true);
    Self& setId(std::string_view id);
    // The object the animation belongs to: it is killed without callbacks once that object is
    // destroyed, and found by killTarget()/isTweening().
    Self& setTarget(Object* target);
    // Runs on unscaled (real) time instead of game time.
    Self& setIgnoreTimeScale(bool ignore = true);
    // With false the animation stays alive at its end after completing, so it can be restarted.
    Self& setAutoKill(bool autoKill);

    Self& onStart(std::function<void()> callback);
    Self& onUpdate(std::function<void()> callback);
    // At the end of every loop.
    Self& onStepComplete(std::function<void()> callback);
    Self& onComplete(std::function<void()> callback);
    // When the animation ends in any way, except when its target was destroyed.
    Self& onKill(std::function<void()> callback);

    // Stops the animation. The complete callback never runs, unless `complete` jumps to the end first.
    void kill(bool complete = false);
    // Jumps to the end value (with infinite loops: the end of the current loop) and ends.
    // `withCallbacks` runs the complete callback (and those a sequence reaches on the way).
    void complete(bool withCallbacks = true);
    void pause();
    void play();
    // Back to the start values and playing; `includeDelay` waits the delay again.
    void restart(bool includeDelay = true);

    detail::HandleId handleId() const { return id; }
    bool operator==(const TweenControl& o) const { return id.slot == o.id.slot && id.serial == o.id.serial; }

protected:
    TweenControl() = default;
    explicit TweenControl(detail::HandleId handle) : id(handle) {}
    detail::TweenRecord* record() const;
    Self& self() { return static_cast<Self&>(*this); }

    detail::HandleId id;
};

}  // namespace engine::tween
