/*
 * Holds a box's edge lengths and turns them, with the centre, into scaled half extents for its
 * physics body.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::setSize(const Vec3& value) {
    sizeValue = value;
    shapeChanged();
}

ColliderGeometry BoxCollider::geometry(const Vec3& scale) const {
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Box;
    g.center = center() * scale;
    // The absolute value keeps extents positive under mirroring: size 2 at scale -3 gives 3.
    g.halfExtents = glm::abs(sizeValue * scale) * 0.5f;
    return g;
}

}  // namespace engine
