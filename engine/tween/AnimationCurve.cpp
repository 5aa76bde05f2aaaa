/*
 * Keeps keys sorted by time and blends the two that surround the time asked for. Both constructors
 * sort and addKey() inserts in place, because the binary searches need that order.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keyList(keys) {
    sortKeys();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keyList(std::move(keys)) {
    sortKeys();
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time get slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, 0.f, slope}, {t1, v1, slope, 0.f}});
}

void AnimationCurve::sortKeys() {
    std::stable_sort(keyList.begin(), keyList.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::addKey(const Keyframe& key) {
    auto at = std::upper_bound(keyList.begin(), keyList.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keyList.insert(at, key);
}

float AnimationCurve::evaluate(float time) const {
    if (keyList.empty()) return 0.f;
    if (time <= keyList.front().time) return keyList.front().value;
    if (time >= keyList.back().time) return keyList.back().value;
    // The time now lies strictly between the first and last keys, so next is neither begin() nor
    // end() and both neighbours exist.
    auto next = std::upper_bound(keyList.begin(), keyList.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0.f || std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    // Tangents are slopes per unit of time, so span scales them to u. For linear(0, 0, 2, 10) at
    // 0.5, slope is 5, span 2 and u 0.25, giving 1.40625 + 1.5625 - 0.46875 = 2.5.
    float u = (time - a.time) / span;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine::tween
