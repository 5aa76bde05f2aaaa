/*
 * Holds a body's settings and passes them to Bullet. Velocities live in one of two places: in the
 * stored fields while `body` is null, and in Bullet's rigid body once there is one, so the getters
 * choose by that pointer. Mass, drag and gravity setters record the value first and push it only
 * when the body is already in Bullet. Changes of kind or layer instead invalidate the body, which
 * the world rebuilds before its next step or query.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::fromBullet;
using detail::toBullet;

namespace {
// Keeps mass above zero: impulses divide by it, and Bullet takes a mass of 0 to mean a static
// body.
constexpr float kMinMass = 1e-7f;
}

Rigidbody::Rigidbody() {
    ticks = false;
}

// Velocities are read through the getters, so copying a simulated body takes its current Bullet
// velocity. `body` is not copied and starts null: the copy joins the world through its own
// onEnable().
Rigidbody::Rigidbody(const Rigidbody& o)
    : Cloneable(o),
      massValue(o.massValue),
      dragValue(o.dragValue),
      angularDragValue(o.angularDragValue),
      isKinematicBody(o.isKinematicBody),
      isGravityOn(o.isGravityOn),
      constraintFlags(o.constraintFlags),
      storedVelocity(o.velocity()),
      storedAngularVelocity(o.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    // Looks the world up with findModule() because PhysicsWorld::get() would create one during
    // teardown.
    if (body && Runtime::exists())
        if (auto* w = Runtime::get().findModule<PhysicsWorld>()) w->removeRigidbody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld::get().addRigidbody(*this);
}

void Rigidbody::onDisable() {
    if (body) PhysicsWorld::get().removeRigidbody(*this);
}

void Rigidbody::onLayerChanged() {
    if (body) PhysicsWorld::get().invalidate(*body);
}

Vec3 Rigidbody::frozenMask(bool rotation) const {
    // Position flags start at bit 1 and rotation flags at bit 4, so the shift brings X, Y, Z to
    // bits 0 to 2. FreezePositionY is 4; 4 >> 1 = 2, giving the mask (1, 0, 1).
    uint32_t f = uint32_t(constraintFlags) >> (rotation ? 4 : 1);
    return Vec3(f & 1u ? 0.f : 1.f, f & 2u ? 0.f : 1.f, f & 4u ? 0.f : 1.f);
}

void Rigidbody::setMass(float value) {
    massValue = std::max(value, kMinMass);
    if (body && body->isInBullet()) body->applyRigidbodySettings();
}

void Rigidbody::setDrag(float value) {
    dragValue = std::clamp(value, 0.f, 1.f);
    if (body && body->isInBullet()) body->applyRigidbodySettings();
}

void Rigidbody::setAngularDrag(float value) {
    angularDragValue = std::clamp(value, 0.f, 1.f);
    if (body && body->isInBullet()) body->applyRigidbodySettings();
}

void Rigidbody::setIsKinematic(bool value) {
    if (isKinematicBody == value) return;
    isKinematicBody = value;
    storedVelocity = storedAngularVelocity = Vec3(0.f);
    if (!body) return;
    body->rigid()->setLinearVelocity(btVector3(0, 0, 0));
    body->rigid()->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet keeps dynamic and static-or-kinematic bodies in different lists: the body
    // re-enters the world as the other kind before the next step.
    PhysicsWorld::get().invalidate(*body);
}

void Rigidbody::setUseGravity(bool value) {
    isGravityOn = value;
    if (body && body->isInBullet()) body->applyRigidbodySettings();
}

void Rigidbody::setConstraints(RigidbodyConstraints value) {
    constraintFlags = value;
    if (!body) return;
    // Setting the current velocities again runs them through the new mask: (3, 2, 0) with Y newly
    // frozen becomes (3, 0, 0). Both setters also wake the body.
    setVelocity(velocity());
    setAngularVelocity(angularVelocity());
    if (body->isInBullet()) body->applyRigidbodySettings();
}

Vec3 Rigidbody::velocity() const {
    return body ? fromBullet(body->rigid()->getLinearVelocity()) : storedVelocity;
}

void Rigidbody::setVelocity(const Vec3& value) {
    Vec3 v = value * frozenMask(false);
    if (!body) {
        storedVelocity = v;
        return;
    }
    body->rigid()->setLinearVelocity(toBullet(v));
    wakeBody();
}

Vec3 Rigidbody::angularVelocity() const {
    return body ? fromBullet(body->rigid()->getAngularVelocity()) : storedAngularVelocity;
}

void Rigidbody::setAngularVelocity(const Vec3& value) {
    Vec3 v = value * frozenMask(true);
    if (!body) {
        storedAngularVelocity = v;
        return;
    }
    body->rigid()->setAngularVelocity(toBullet(v));
    wakeBody();
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (isKinematicBody || !body) return;
    btRigidBody* rb = body->rigid();
    // Masked here: Bullet's own factors are set only once the body is (re)built.
    Vec3 f = force * frozenMask(false);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(toBullet(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides forces by mass, so multiplying first cancels it: with mass 2, an
            // acceleration of 3 is applied as a force of 6.
            rb->applyCentralForce(toBullet(f * massValue));
            break;
        case ForceMode::Impulse:
            // Impulses take effect at once as a velocity change: 6 newton-seconds on mass 2 add 3
            // units per second.
            rb->setLinearVelocity(rb->getLinearVelocity() + toBullet(f / massValue));
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + toBullet(f));
            break;
    }
    // Neither a force nor a new velocity wakes a sleeping Bullet body by itself.
    rb->activate();
}

Vec3 Rigidbody::position() const {
    // A body can exist before it has entered Bullet; until then the transform holds the pose.
    return body && body->isInBullet() ? body->objectPosition() : transform()->position();
}

Quat Rigidbody::rotation() const {
    return body && body->isInBullet() ? body->objectRotation() : transform()->rotation();
}

bool Rigidbody::isSleeping() const {
    return body && body->isInBullet() && !body->rigid()->isActive();
}

void Rigidbody::wakeUp() {
    if (!body) return;
    if (body->isKinematic()) {
        body->wake();
    } else {
        body->rigid()->activate(true);
    }
}

void Rigidbody::wakeBody() {
    // A kinematic body's velocity is what the next step derives from its motion, so that step
    // has to run for it.
    if (body->isKinematic()) {
        body->wake();
    } else {
        body->rigid()->activate();
    }
}

}  // namespace engine
