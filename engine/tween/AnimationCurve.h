// AnimationCurve: a curve of keys (time, value, in-slope, out-slope) evaluated as a cubic
// Hermite spline. Used as a custom ease and by game code that maps one progress to another.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine::tween {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    // Slopes arriving at and leaving the key; an infinite slope holds the value (a step).
    float inTangent = 0.f;
    float outTangent = 0.f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);

    // Before the first key and after the last the curve holds their values; no keys give 0.
    float evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keyList; }
    // Inserts the key in time order (after keys at the same time).
    void addKey(const Keyframe& key);
    int length() const { return int(keyList.size()); }

private:
    void sortKeys();

    std::vector<Keyframe> keyList;
};

}  // namespace engine::tween
