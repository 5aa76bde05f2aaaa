/*
 * Every draw advances one process-wide state of four words, so a value depends on the seed and on
 * how many draws came before it.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint32_t s[4] = {1, 2, 3, 4};

uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::initState(uint32_t seed) {
    uint64_t x = seed;
    for (auto& v : s) v = splitmix(x);
    // An all-zero state would stay zero forever, as a step only xors, shifts and rotates it.
    if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
}

uint32_t Random::nextUInt() {
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return float(nextUInt() >> 8) / float((1u << 24) - 1);
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Scales the draw to 0..b-a-1: for range(10, 14), a draw of 0x80000000 times 4, shifted by 32,
    // gives 2, so 12.
    return int(int64_t(a) + int64_t((uint64_t(nextUInt()) * span) >> 32));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Redraws points too close to the centre to be divided by their length.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace engine
