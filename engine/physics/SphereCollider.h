// SphereCollider: a sphere; a non-uniform scale uses its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    float radius() const { return radiusValue; }
    void setRadius(float value);

    ColliderGeometry geometry(const Vec3& scale) const override;

private:
    float radiusValue = 0.5f;
};

}  // namespace engine
