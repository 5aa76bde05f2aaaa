// PhysicsBody: the Bullet side of one simulated object, internal to engine/physics (only its
// sources include this header). A static body holds one collider; a Rigidbody's body holds
// every solid collider of its object, as one shape or as the children of a compound.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/InlineVector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Pool.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeCache.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

inline btVector3 toBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// How far a ray from `from` needs to reach, at most `maxDistance`: nothing lies beyond the far
// corner of the box [mn, mx], and a shorter ray keeps hit distances precise.
inline float rayLengthWithin(const btVector3& from, const btVector3& mn, const btVector3& mx,
                             float maxDistance) {
    float far = 0.f;
    for (int i = 0; i < 8; ++i) {
        btVector3 c(i & 1 ? mx.x() : mn.x(), i & 2 ? mx.y() : mn.y(), i & 4 ? mx.z() : mn.z());
        far = std::max(far, float(from.distance(c)));
    }
    return std::min(maxDistance, far + 1.f);
}

// A hit `fraction` of the way along a ray of `length` from `ray`'s origin in direction `dir`.
inline RaycastHit hitAlong(Collider* collider, const Ray& ray, const Vec3& dir, float fraction, float length,
                           const btVector3& normal) {
    RaycastHit hit;
    hit.collider = collider;
    hit.distance = fraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = math::normalized(fromBullet(normal));
    return hit;
}

inline Quat fromBullet(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

class PhysicsBody {
public:
    struct Part {
        Collider* collider = nullptr;
        ColliderGeometry geometry;
        // Shared through the ShapeCache.
        btCollisionShape* shape = nullptr;
        // Names this stay of the collider in the world: contact pairs are keyed by it, so a
        // collider that leaves and comes back starts its contacts afresh.
        uint32_t serial = 0;
    };

    using ObjectPool = Pool<btRigidBody>;

    PhysicsBody(btDiscreteDynamicsWorld& world, ShapeCache& shapes, ObjectPool& objects,
                GameObject& gameObject, Rigidbody* rigidbody);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    GameObject* const gameObject;
    Transform* const transform;
    // Null for a static body.
    Rigidbody* const rigidbody;
    // Index in the world's list.
    size_t slot = 0;
    // Waiting for rebuild().
    bool isQueued = false;
    // Dynamic bodies: the velocity they had going into the current step.
    Vec3 velocityIntoStep{0.f};
    // Kinematic bodies: the scale changed and the shape has not caught up yet (see sync()).
    bool isShapeStale = false;
    // In the world's list of stale shapes.
    bool isListedStale = false;

    void attach(Collider& collider, uint32_t serial);
    // The collider's shape stays alive until the next rebuild, since Bullet may still use it.
    void detach(Collider& collider);
    std::span<const Part> parts() const { return partList.items(); }

    // Builds shapes and the collision object from the components, puts the body at its
    // transform's pose and (re-)enters Bullet, which refreshes its filtering and pairs.
    void rebuild();
    // Pushes a changed transform pose (and scale) to Bullet. Returns false when the change
    // needs a rebuild instead. A kinematic body's new scale only marks its shape stale: contacts
    // need a dynamic body, so the shape catches up in refreshShape() once one is in the world
    // or a query asks.
    bool sync();
    // A stale shape takes the synced scale. Returns false when the change needs a rebuild.
    bool refreshShape();
    // After a step: dynamic bodies write their simulated pose back to the transform; kinematic
    // ones that did not move during the step go to sleep, and wake when their pose changes.
    void afterStep();
    // A kinematic body stays awake through the next step (its velocity is recomputed there).
    void wake();
    // Mass, kinematic state, damping, constraints and gravity from the Rigidbody.
    void applyRigidbodySettings();

    bool isInBullet() const { return isEntered; }
    bool isDynamic() const { return isDynamicBody; }
    bool isKinematic() const { return rigidbody && !isDynamicBody; }
    // A kinematic body in the world that Bullet steps (it moved lately).
    bool isAwakeKinematic() const { return isEntered && isKinematic() && collisionObject->isActive(); }
    bool isTrigger() const { return isTriggerBody; }
    uint32_t layerBit() const { return Layers::isValid(layerValue) ? 1u << layerValue : 0u; }

    // Only for bodies of a Rigidbody.
    btRigidBody* rigid() const { return static_cast<btRigidBody*>(collisionObject); }

    // The part that a contact point or ray hit names by its compound child index (which is -1
    // when the body has a single shape).
    int partIndex(int childIndex) const;
    int partOf(const Collider& collider) const;

    // The pose of the object's origin as Bullet has it.
    Vec3 objectPosition() const;
    Quat objectRotation() const;

    // Casts against one part alone.
    bool raycastPart(int part, const Ray& ray, float maxDistance, RaycastHit& hit) const;

private:
    btTransform poseFromTransform() const;
    btTransform partTransform(int part) const;
    void enterBullet();
    void leaveBullet();
    // Puts `pose` in Bullet and refreshes the bounds; a kinematic body wakes.
    void pushPose(const btTransform& pose);
    // Dynamic bodies: the simulated pose goes back to the transform.
    void writeBack();
    // Rebuilds part shapes whose geometry changed under `scale`; false when a compound changed.
    bool updateShapes(const Vec3& scale);

    btDiscreteDynamicsWorld& world;
    ShapeCache& shapeCache;
    ObjectPool& objectPool;
    // In place for the usual one part: bodies come and go with their objects.
    InlineVector<Part, 1> partList;
    // Shapes of detached parts, released at the next rebuild.
    InlineVector<ColliderGeometry, 2> retired;
    // A btRigidBody for bodies of a Rigidbody, from the pool.
    btCollisionObject* collisionObject = nullptr;
    // A compound (two or more parts) or an empty shape (none).
    std::unique_ptr<btCollisionShape> ownShape;
    // A single part's center: the Bullet pose sits there, so a body turns about its shape.
    Vec3 offset{0.f};
    uint32_t syncedVersion = 0;
    uint32_t syncedPoseVersion = 0;
    Vec3 syncedScale{1.f};
    // Kinematic: the pose changed since the last step.
    bool isMoved = false;
    // The last pose pushed or written back, and its rotation as the transform has it.
    btTransform lastPose;
    Quat lastRotation = math::identity();
    int layerValue = 0;
    bool isEntered = false;
    bool isDynamicBody = false;
    bool isTriggerBody = false;
};

}  // namespace engine::detail
