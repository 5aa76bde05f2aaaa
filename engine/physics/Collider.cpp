/*
 * Connects a collider component to the physics world: enabling adds it, disabling or destroying
 * removes it, and shape or layer changes invalidate its body. PhysicsBody sets and clears the body
 * pointer, which is non-null only while the collider belongs to a body, so it guards the calls
 * here. bounds() is computed from the transform and geometry(), while raycast() goes through the
 * body.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() {
    ticks = false;
}

// The body pointer is not copied: the copy starts outside the world and joins through its own
// onEnable().
Collider::Collider(const Collider& o)
    : Behaviour(o), centerValue(o.centerValue), isTriggerCollider(o.isTriggerCollider) {}

Collider::~Collider() {
    // The runtime or its physics world may already be gone at this point, so both are checked
    // first.
    if (body && Runtime::exists())
        if (auto* w = Runtime::get().findModule<PhysicsWorld>()) w->removeCollider(*this);
}

void Collider::onEnable() {
    PhysicsWorld::get().addCollider(*this);
}

void Collider::onDisable() {
    if (body) PhysicsWorld::get().removeCollider(*this);
}

void Collider::onLayerChanged() {
    if (body) PhysicsWorld::get().invalidate(*body);
}

void Collider::shapeChanged() {
    if (body) PhysicsWorld::get().invalidate(*body);
}

void Collider::setCenter(const Vec3& value) {
    centerValue = value;
    shapeChanged();
}

void Collider::setIsTrigger(bool value) {
    if (isTriggerCollider == value) return;
    isTriggerCollider = value;
    // A trigger is a body of its own, a solid collider may belong to its object's Rigidbody.
    if (body) {
        PhysicsWorld& w = PhysicsWorld::get();
        w.removeCollider(*this);
        w.addCollider(*this);
    }
}

Bounds Collider::bounds() const {
    if (!body) return {};
    // Read from the transform rather than from Bullet's pose, so a move not yet synced already
    // shows.
    const Transform* t = transform();
    ColliderGeometry g = geometry(t->lossyScale());
    Quat q = t->rotation();
    Bounds b;
    b.center = t->position() + q * g.center;
    switch (g.shape) {
        case ColliderGeometry::Shape::Box: {
            glm::mat3 r = glm::mat3_cast(q);
            // Each column of r is a box axis in world space; summing their absolute shares gives
            // the enclosing box. Half extents of 1 turned 45 degrees about y reach about 1.41
            // along x and z.
            for (int i = 0; i < 3; ++i) b.extents += glm::abs(r[i]) * g.halfExtents[i];
            break;
        }
        case ColliderGeometry::Shape::Sphere:
            b.extents = Vec3(g.radius);
            break;
        case ColliderGeometry::Shape::Capsule: {
            Vec3 axis(0.f);
            // Half the segment between the cap centres: height 2 and radius 0.5 leave 0.5. A
            // height below two radii clamps to 0, which leaves a sphere.
            axis[g.direction] = std::max(0.f, g.height * 0.5f - g.radius);
            b.extents = glm::abs(q * axis) + Vec3(g.radius);
            break;
        }
    }
    return b;
}

bool Collider::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!body) return false;
    PhysicsWorld::get().prepareSingle(*body);
    return body->raycastPart(body->partOf(*this), ray, maxDistance, hit);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (body && body->rigidbody) return body->rigidbody;
    // A trigger on a body's object is a body of its own but still belongs to that Rigidbody.
    Rigidbody* rb = getComponent<Rigidbody>();
    return rb && rb->isInWorld() ? rb : nullptr;
}

}  // namespace engine
