// BoxCollider: an oriented box.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    // Edge lengths in the object's local space.
    Vec3 size() const { return sizeValue; }
    void setSize(const Vec3& value);

    ColliderGeometry geometry(const Vec3& scale) const override;

private:
    Vec3 sizeValue{1.f};
};

}  // namespace engine
