/*
 * Holds a capsule's dimensions, reports changes through shapeChanged() and scales them into the
 * geometry a body is built from.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::setRadius(float value) {
    radiusValue = value;
    shapeChanged();
}

void CapsuleCollider::setHeight(float value) {
    heightValue = value;
    shapeChanged();
}

void CapsuleCollider::setDirection(int value) {
    directionValue = std::clamp(value, kX, kZ);
    shapeChanged();
}

ColliderGeometry CapsuleCollider::geometry(const Vec3& scale) const {
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Capsule;
    g.center = center() * scale;
    g.direction = directionValue;
    Vec3 s = glm::abs(scale);
    // The two axes across the capsule: direction 1 picks 2 and 0, so scale (2, 5, 3) multiplies
    // the radius by 3 and the height by 5.
    float across = std::max(s[(directionValue + 1) % 3], s[(directionValue + 2) % 3]);
    g.radius = std::fabs(radiusValue) * across;
    g.height = std::fabs(heightValue) * s[directionValue];
    return g;
}

}  // namespace engine
