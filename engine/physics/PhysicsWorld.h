// PhysicsWorld: the one simulation of the runtime over Bullet, covering the objects of every
// loaded scene. Created on first use through Runtime::module<PhysicsWorld>(); the frame loop
// steps it once per fixed step, after fixedUpdate(). Each step: changed colliders and bodies
// are brought up to date, static and kinematic poses whose transforms changed are pushed,
// the simulation steps, dynamic poses are written back, and contacts that began fire
// onCollisionEnter() on both objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
namespace detail {
class PhysicsBody;
}

class PhysicsWorld final : public RuntimeModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The runtime's world, created if needed.
    static PhysicsWorld& get();

    void fixedStep(float dt) override;

    Vec3 gravity() const;
    void setGravity(const Vec3& value);
    bool queriesHitTriggers() const { return isHittingTriggers; }
    void setQueriesHitTriggers(bool value) { isHittingTriggers = value; }

    // The nearest hit within maxDistance on the layers of layerMask.
    bool raycast(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit* hit);
    // Every hit, nearest first.
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                       bool hitTriggers);

    // Brings Bullet up to date with the transforms now (queries and steps do this themselves).
    void syncTransforms();

    // Collision objects in the simulation, after syncing.
    int objectCount();

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    // The body needs to be rebuilt and put back before the next step or query.
    void invalidate(detail::PhysicsBody& body);
    // Updates only what a query against this one body needs.
    void prepareSingle(detail::PhysicsBody& body);

    std::unique_ptr<Impl> impl;
    bool isHittingTriggers = true;
};

}  // namespace engine
