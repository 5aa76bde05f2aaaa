// CapsuleCollider: a capsule along one local axis. The radius scales with the larger of the
// other two axes, the height with its own; a height below two radii gives a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    static constexpr int kX = 0, kY = 1, kZ = 2;

    float radius() const { return radiusValue; }
    void setRadius(float value);
    // The whole height, caps included.
    float height() const { return heightValue; }
    void setHeight(float value);
    // The axis: kX, kY or kZ.
    int direction() const { return directionValue; }
    void setDirection(int value);

    ColliderGeometry geometry(const Vec3& scale) const override;

private:
    float radiusValue = 0.5f;
    float heightValue = 2.f;
    int directionValue = kY;
};

}  // namespace engine
