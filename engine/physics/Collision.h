// Collision: what onCollisionEnter() receives, seen from the object that gets the call.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    // Midway between the two surfaces.
    Vec3 point{0.f};
    // Points from the other collider towards this one.
    Vec3 normal{0.f};
    // Negative while the surfaces overlap.
    float separation = 0.f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    // The other side of the contact.
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody;
    // The other body's velocity minus this body's, as they moved into the step.
    Vec3 relativeVelocity{0.f};
    std::vector<ContactPoint> contacts;

    Transform* transform() const;
};

}  // namespace engine
