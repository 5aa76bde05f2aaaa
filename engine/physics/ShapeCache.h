// ShapeCache: one Bullet shape per distinct collider geometry, shared by every collider of
// that size (internal to engine/physics). A crowd of equal soldiers touches one shape, not
// hundreds.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "engine/physics/Collider.h"

namespace engine::detail {

class ShapeCache {
public:
    // The shape of `g` (its center is the caller's business), with one more user.
    btCollisionShape* acquire(const ColliderGeometry& g);
    // One user fewer; the shape goes with its last user.
    void release(const ColliderGeometry& g);

    size_t size() const { return shapes.size(); }

private:
    struct Key {
        ColliderGeometry::Shape shape;
        float x, y, z;
        int direction;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::unique_ptr<btCollisionShape> shape;
        int users = 0;
    };

    static Key keyOf(const ColliderGeometry& g);
    static std::unique_ptr<btCollisionShape> make(const Key& k);

    std::unordered_map<Key, Entry, KeyHash> shapes;
};

}  // namespace engine::detail
