// Collider: the shape of a game object for contacts and ray queries. Without a Rigidbody on
// its object a collider is static and follows its transform; with one it is part of that
// body. Triggers are hit by queries (when asked) but take no part in contacts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
class PhysicsBody;
}

// A collider's shape in world units under a given scale, relative to its object's pose.
struct ColliderGeometry {
    enum class Shape { Box, Sphere, Capsule };
    Shape shape = Shape::Box;
    // Offset from the object's origin in its rotated frame, scale applied.
    Vec3 center{0.f};
    Vec3 halfExtents{0.f};
    float radius = 0.f;
    // Capsule: the whole height, caps included.
    float height = 0.f;
    // Capsule axis: 0 x, 1 y, 2 z.
    int direction = 1;

    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Behaviour {
public:
    Collider();
    Collider(const Collider& o);
    ~Collider() override;

    // In the object's local space.
    Vec3 center() const { return centerValue; }
    void setCenter(const Vec3& value);

    bool isTrigger() const { return isTriggerCollider; }
    void setIsTrigger(bool value);

    // World-space box around the shape; empty while the collider is not in the world.
    Bounds bounds() const;

    // Casts against this collider alone: other colliders do not occlude, layers and the trigger
    // setting do not apply. False while the collider is not in the world.
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The Rigidbody of this collider's object while that body is in the world.
    Rigidbody* attachedRigidbody() const;

    // True while the collider takes part in the simulation and in queries.
    bool isInWorld() const { return body != nullptr; }

    // The shape under `scale` (the object's lossy scale), in world units.
    virtual ColliderGeometry geometry(const Vec3& scale) const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    void onLayerChanged() override;
    // Subclasses call this when their size changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsBody;

    Vec3 centerValue{0.f};
    bool isTriggerCollider = false;
    detail::PhysicsBody* body = nullptr;
};

}  // namespace engine
