// Rigidbody: makes the colliders of its object one moving body. Dynamic bodies are moved by
// the simulation, which writes their pose back to the transform after every step; kinematic
// bodies follow their transform and push dynamic ones out of the way.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

namespace detail {
class PhysicsBody;
}
class PhysicsWorld;

enum class ForceMode {
    // Continuous, in newtons: applied over the next step.
    Force,
    // Continuous, ignoring mass.
    Acceleration,
    // Instant, in newton-seconds.
    Impulse,
    // Instant, ignoring mass: the velocity changes by exactly this much.
    VelocityChange,
};

// Axes the simulation may not move or turn the body along (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool hasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (uint32_t(set) & uint32_t(flags)) != 0;
}

class Rigidbody : public Cloneable<Rigidbody> {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass() const { return massValue; }
    void setMass(float value);
    // Fraction of the linear velocity lost per second, 0..1.
    float drag() const { return dragValue; }
    void setDrag(float value);
    // Fraction of the angular velocity lost per second, 0..1.
    float angularDrag() const { return angularDragValue; }
    void setAngularDrag(float value);

    bool isKinematic() const { return isKinematicBody; }
    // Switching either way starts the body at rest; contacts that still touch carry on.
    void setIsKinematic(bool value);
    bool useGravity() const { return isGravityOn; }
    void setUseGravity(bool value);
    RigidbodyConstraints constraints() const { return constraintFlags; }
    void setConstraints(RigidbodyConstraints value);

    // World units per second. For a kinematic body, how it moved in the last step. Frozen axes
    // stay at zero.
    Vec3 velocity() const;
    void setVelocity(const Vec3& value);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& value);

    // Ignored by kinematic bodies and while the body is not in the world.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    // The body's pose as the simulation has it (the transform's while not in the world).
    Vec3 position() const;
    Quat rotation() const;

    bool isSleeping() const;
    void wakeUp();

    // True while the body takes part in the simulation.
    bool isInWorld() const { return body != nullptr; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onLayerChanged() override;

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsBody;

    Vec3 frozenMask(bool rotation) const;
    // After the game set a velocity.
    void wakeBody();

    float massValue = 1.f;
    float dragValue = 0.f;
    float angularDragValue = 0.05f;
    bool isKinematicBody = false;
    bool isGravityOn = true;
    RigidbodyConstraints constraintFlags = RigidbodyConstraints::None;
    // The state while not in the world.
    Vec3 storedVelocity{0.f};
    Vec3 storedAngularVelocity{0.f};
    detail::PhysicsBody* body = nullptr;
};

}  // namespace engine
