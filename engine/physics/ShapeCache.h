// ShapeCache: one Bullet shape per distinct collider geometry, shared by every collider of
// that size (internal to engine/physics). A crowd of equal soldiers touches one shape, not
// hundreds.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine::detail {

class ShapeCache {
public:
    ShapeCache() { spare.reserve(kMaxSpare); }

    // The shape of `g` (its center is the caller's business), with one more user.
    btCollisionShape* acquire(const ColliderGeometry& g);
    // One user fewer; the shape goes with its last user (or waits as a spare).
    void release(const ColliderGeometry& g);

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

    using Map = std::unordered_map<Key, Entry, KeyHash>;
    // A few spares cover objects resizing one after another.
    static constexpr size_t kMaxSpare = 32;

    static Key keyOf(const ColliderGeometry& g);
    static std::unique_ptr<btCollisionShape> make(const Key& k);
    // Turns a spare entry's shape into the shape of `k`, in place when the type stays.
    static void remake(Entry& e, const Key& old, const Key& k);

    Map shapes;
    // Entries whose last user left, kept with their shapes for the next new size: an object
    // that changes size every frame (a breathing soldier) then allocates nothing.
    std::vector<Map::node_type> spare;
};

}  // namespace engine::detail
