/*
 * Shares Bullet shapes between colliders by reducing each geometry to a cleaned-up key and
 * counting the users of its entry. When the last user leaves, the whole map node moves to a
 * bounded spare list, and the next unknown size rebuilds that node's shape instead of allocating.
 * Each acquire() needs one release() with geometry that yields the same key, or the counts drift.
 */
#include "engine/physics/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::detail {

namespace {
// Bullet cannot handle flat or empty convex shapes: thinner sizes are padded.
constexpr float kMinExtent = 1e-4f;

// Builds a T anew in place of the T at `s`, so every body holding the pointer sees the change.
template <class T, class... Args>
void renew(btCollisionShape* s, Args... args) {
    // The object at `s` must be exactly a T: the cast is unchecked, and the new object reuses the
    // old one's memory.
    T* shape = static_cast<T*>(s);
    shape->~T();
    ::new (static_cast<void*>(shape)) T(args...);
}

float sane(float v) {
    // Tested before the max because a NaN would pass through it, and a NaN key never equals
    // itself, so release() could not find its entry. Zero and negative sizes become kMinExtent.
    return std::isfinite(v) ? std::max(v, kMinExtent) : kMinExtent;
}
}  // namespace

size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    size_t h = size_t(k.shape) * 0x9e3779b97f4a7c15ull + size_t(k.direction);
    // Hashing raw bits needs equal floats to have equal bits. 0 and -0 would break that, but
    // keyOf() yields only positive sizes or +0.
    for (float f : {k.x, k.y, k.z}) {
        // memcpy rather than std::bit_cast, which the browser toolchain's library lacks.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    }
    return h;
}

ShapeCache::Key ShapeCache::keyOf(const ColliderGeometry& g) {
    switch (g.shape) {
        case ColliderGeometry::Shape::Box:
            return {g.shape, sane(g.halfExtents.x), sane(g.halfExtents.y), sane(g.halfExtents.z), 0};
        case ColliderGeometry::Shape::Sphere:
            return {g.shape, sane(g.radius), 0.f, 0.f, 0};
        case ColliderGeometry::Shape::Capsule: {
            float r = sane(g.radius);
            // Bullet's capsule height leaves out the two caps: height 2 with radius 0.5 gives a
            // cylinder of 1. A height below the diameter gives 0, which leaves a sphere.
            float cylinder = std::isfinite(g.height) ? std::max(0.f, g.height - 2.f * r) : 0.f;
            return {g.shape, r, cylinder, 0.f, std::clamp(g.direction, 0, 2)};
        }
    }
    return {};
}

std::unique_ptr<btCollisionShape> ShapeCache::make(const Key& k) {
    switch (k.shape) {
        case ColliderGeometry::Shape::Box:
            return std::make_unique<btBoxShape>(btVector3(k.x, k.y, k.z));
        case ColliderGeometry::Shape::Sphere:
            return std::make_unique<btSphereShape>(k.x);
        case ColliderGeometry::Shape::Capsule:
            if (k.direction == 0) return std::make_unique<btCapsuleShapeX>(k.x, k.y);
            if (k.direction == 2) return std::make_unique<btCapsuleShapeZ>(k.x, k.y);
            return std::make_unique<btCapsuleShape>(k.x, k.y);
    }
    return nullptr;
}

void ShapeCache::remake(Entry& e, const Key& old, const Key& k) {
    btCollisionShape* s = e.shape.get();
    // Each capsule axis is its own Bullet class, so a changed direction counts as a changed type
    // and needs a new object.
    bool isSameType =
        old.shape == k.shape && (k.shape != ColliderGeometry::Shape::Capsule || old.direction == k.direction);
    if (!isSameType) {
        e.shape = make(k);
        return;
    }
    // Built anew at the same address: the very shape a fresh one would be.
    switch (k.shape) {
        case ColliderGeometry::Shape::Box:
            renew<btBoxShape>(s, btVector3(k.x, k.y, k.z));
            break;
        case ColliderGeometry::Shape::Sphere:
            renew<btSphereShape>(s, k.x);
            break;
        case ColliderGeometry::Shape::Capsule:
            if (k.direction == 0) {
                renew<btCapsuleShapeX>(s, k.x, k.y);
            } else if (k.direction == 2) {
                renew<btCapsuleShapeZ>(s, k.x, k.y);
            } else {
                renew<btCapsuleShape>(s, k.x, k.y);
            }
            break;
    }
}

btCollisionShape* ShapeCache::acquire(const ColliderGeometry& g) {
    Key k = keyOf(g);
    auto it = shapes.find(k);
    if (it == shapes.end()) {
        if (spare.empty()) {
            it = shapes.emplace(k, Entry{make(k), 0}).first;
        } else {
            Map::node_type node = std::move(spare.back());
            spare.pop_back();
            // Must run before the key is overwritten, since the old key tells which type the shape
            // has now. A spare has no users, so changing its shape disturbs no one.
            remake(node.mapped(), node.key(), k);
            node.key() = k;
            // The find above missed, so this insert cannot meet a duplicate. The node arrives with
            // a user count of 0.
            it = shapes.insert(std::move(node)).position;
        }
    }
    ++it->second.users;
    return it->second.shape.get();
}

void ShapeCache::release(const ColliderGeometry& g) {
    auto it = shapes.find(keyOf(g));
    if (it == shapes.end()) return;
    if (--it->second.users > 0) return;
    if (spare.size() < kMaxSpare) {
        // An extracted node is invisible to find(), so asking for the same size again takes the
        // spare route. The constructor reserved the list's full capacity, so this push does not
        // allocate.
        spare.push_back(shapes.extract(it));
    } else {
        shapes.erase(it);
    }
}

}  // namespace engine::detail
