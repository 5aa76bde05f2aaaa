// Tween shortcuts for a Transform. The transform is the tween's target, so killTarget(),
// isTweening() and its destruction apply to it. Start values are read when a tween starts
// (after its delay); per-axis tweens leave the other axes free for other tweens.
#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

enum class RotateMode : uint8_t {
    // To the rotation the Euler angles give, the shortest way.
    Fast,
    // Through the Euler angles as given (from the current angles in 0..360), so 720 spins twice.
    FastBeyond360,
    // Turns further by the Euler angles about the object's own axes.
    LocalAxisAdd,
};

// World position.
Tween move(Transform* t, const Vec3& endValue, float duration);
Tween moveX(Transform* t, float endValue, float duration);
Tween moveY(Transform* t, float endValue, float duration);
Tween moveZ(Transform* t, float endValue, float duration);
Tween localMove(Transform* t, const Vec3& endValue, float duration);
Tween localMoveX(Transform* t, float endValue, float duration);
Tween localMoveY(Transform* t, float endValue, float duration);
Tween localMoveZ(Transform* t, float endValue, float duration);

// World rotation to Euler angles (degrees, applied z, then x, then y).
Tween rotate(Transform* t, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween localRotate(Transform* t, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
// To a rotation, the shortest way.
Tween rotateQuaternion(Transform* t, const Quat& endValue, float duration);
Tween localRotateQuaternion(Transform* t, const Quat& endValue, float duration);

// Local scale.
Tween scale(Transform* t, const Vec3& endValue, float duration);
Tween scale(Transform* t, float endValue, float duration);
Tween scaleX(Transform* t, float endValue, float duration);
Tween scaleY(Transform* t, float endValue, float duration);
Tween scaleZ(Transform* t, float endValue, float duration);

// A damped oscillation of the local scale or position by `punch` that ends exactly on the start
// value. `vibrato`: half-swings per second (at least two in all); `elasticity` (0..1): how far the
// swings back go past the start, as a share of the outward ones.
Tween punchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween punchPosition(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.f);

// Moves to `endValue` in `numJumps` hops whose tops rise `power` above the straight path.
Tween jump(Transform* t, const Vec3& endValue, float power, int numJumps, float duration);
Tween localJump(Transform* t, const Vec3& endValue, float power, int numJumps, float duration);

}  // namespace engine::tween
