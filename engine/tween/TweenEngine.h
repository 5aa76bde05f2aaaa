// The tween engine: tweens of values through a getter and a setter, sequences, delayed calls,
// and the operations on them by id and by target. Shortcuts for engine objects build on to()
// (Transform: engine/tween/TransformTweens.h), the object being the target:
//   Tween fieldOfView(Camera* c, float end, float duration) {
//       auto get = [c] { return c->fieldOfView(); };
//       return to(c, get, [c](float v) { c->setFieldOfView(v); }, end, duration);
//   }
//
//   engine::tween::delayedCall(this, 1.0f, [this] { startBlink(); });
//   engine::tween::value(this, 0.f, 2.f, 3.f, [this](float t) { updateFlip(t); }).onComplete(...);
//   engine::tween::killById("EB_C", /*complete=*/true);
//
// New animations start updating in the next frame step (a tween made during update() waits for
// the next frame), ease out-quad unless told otherwise (sequences: linear), and run on scaled
// time; delayed calls run on real time. An animation with a target (or owner) is killed without
// any callback once that object is destroyed.
#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace engine {
class Object;
}

namespace engine::tween {

// A tween of anything readable and writable. The start value is read when the tween starts
// (after its delay); `target` (may be null) owns it.
Tween to(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float duration);
Tween to(Object* target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
         const Vec3& endValue, float duration);
// Rotations go the shortest way.
Tween to(Object* target, std::function<Quat()> getter, std::function<void(const Quat&)> setter,
         const Quat& endValue, float duration);
Tween to(Object* target, std::function<Color()> getter, std::function<void(const Color&)> setter,
         const Color& endValue, float duration);

// A plain value from `startValue` to `endValue`, handed to `onValue` on every update.
Tween value(Object* owner, float startValue, float endValue, float duration,
            std::function<void(float)> onValue);

Sequence sequence();

// Calls `callback` after `delay` seconds of real time (game time with ignoreTimeScale false),
// unless `owner` has been destroyed by then. Completing it calls it at once.
Tween delayedCall(Object* owner, float delay, std::function<void()> callback, bool ignoreTimeScale = true);

// Operations on every top-level animation that matches (a sequence counts as one animation);
// each returns how many it touched. Ids apply to delayed calls too.
int killById(std::string_view id, bool complete = false);
int killTarget(const Object* target, bool complete = false);
int killAll(bool complete = false);
// `withCallbacks` false completes silently; a delayed call still makes its call.
int completeById(std::string_view id, bool withCallbacks = true);
int completeTarget(const Object* target, bool withCallbacks = true);
int completeAll(bool withCallbacks = true);
int restartById(std::string_view id, bool includeDelay = true);
int restartTarget(const Object* target, bool includeDelay = true);

// Whether an animation that has not completed belongs to `target`, also inside a sequence.
bool isTweening(const Object* target);
bool isTweening(std::string_view id);

// Preallocates room for this many live tweens and sequences; going beyond grows and logs one warning.
void setCapacity(int tweens, int sequences);
void setDefaultEase(Ease ease);

}  // namespace engine::tween
