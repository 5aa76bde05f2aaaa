// RaycastHit: what a ray query found.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    // World-space point on the collider's surface and the surface normal there.
    Vec3 point{0.f};
    Vec3 normal{0.f};
    // From the ray's origin to `point`.
    float distance = 0.f;

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
