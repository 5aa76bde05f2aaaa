// Random: the one seedable generator of the engine (xoshiro128**), so a run is a pure
// function of its inputs and its seed.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    static void initState(uint32_t seed);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform float in [a, b], both ends included.
    static float range(float a, float b);
    // Uniform integer in [a, b), b excluded; a when b <= a.
    static int range(int a, int b);
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static uint32_t nextUInt();
};

}  // namespace engine
