/*
 * Static front for the runtime's PhysicsWorld, plus the lookups that lead from a RaycastHit to its
 * object. Queries pass through resolve(), which reduces the three-way trigger option to the yes or
 * no the world expects. Nothing is stored here, so settings live and end with the world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// UseGlobal is looked up on each query, so a changed setting applies from the next one; anything
// other than Collide then means triggers are skipped.
bool resolve(QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::UseGlobal) return PhysicsWorld::get().queriesHitTriggers();
    return triggers == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::get().raycast(ray, maxDistance, layerMask, resolve(triggers), &hit);
}

bool Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // The null hit asks only whether something was struck.
    return PhysicsWorld::get().raycast(ray, maxDistance, layerMask, resolve(triggers), nullptr);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::get().raycastAll(ray, maxDistance, layerMask, resolve(triggers));
}

Vec3 Physics::gravity() {
    return PhysicsWorld::get().gravity();
}
void Physics::setGravity(const Vec3& value) {
    PhysicsWorld::get().setGravity(value);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::get().queriesHitTriggers();
}
void Physics::setQueriesHitTriggers(bool value) {
    PhysicsWorld::get().setQueriesHitTriggers(value);
}
void Physics::syncTransforms() {
    PhysicsWorld::get().syncTransforms();
}

// These three return null when the hit has no collider.
GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
// Goes through the collider, so a trigger on a Rigidbody's object still reports that Rigidbody,
// and one outside the world gives null.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
