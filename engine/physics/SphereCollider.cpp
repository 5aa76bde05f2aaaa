/*
 * Describes a sphere to the physics code as scaled geometry, and reports radius changes through
 * shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setRadius(float value) {
    radiusValue = value;
    shapeChanged();
}

ColliderGeometry SphereCollider::geometry(const Vec3& scale) const {
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Sphere;
    g.center = center() * scale;
    Vec3 s = glm::abs(scale);
    // Mirrored scales count by size: radius 0.5 under scale (1, -3, 2) gives 1.5.
    g.radius = std::fabs(radiusValue) * std::max({s.x, s.y, s.z});
    return g;
}

}  // namespace engine
