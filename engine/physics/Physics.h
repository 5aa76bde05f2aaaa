// Physics: the scene queries and world settings, over the runtime's PhysicsWorld.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray within maxDistance, on the layers of layerMask.
    // Colliders that contain the ray's origin are not hit.
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool raycast(const Ray& ray, float maxDistance = kInfinity,
                        uint32_t layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(
        const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = Layers::kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // (0, -9.81, 0) unless set.
    static Vec3 gravity();
    static void setGravity(const Vec3& value);
    // What UseGlobal means for queries; true unless set.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool value);

    // Pushes moved transforms to the simulation now; steps and queries do it themselves.
    static void syncTransforms();
};

}  // namespace engine
