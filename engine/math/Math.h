// Thin helpers over GLM with the engine's conventions: left-handed, y up, z forward,
// angles in degrees at the API surface, Euler angles applied z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour with float channels, usually 0..1.
struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray(float v) { return {v, v, v, 1}; }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Vec4 toVec4() const { return {r, g, b, a}; }
    static Color fromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    // Builds a colour from 0xRRGGBB.
    static constexpr Color hex(uint32_t rgb, float alpha = 1.f) {
        return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f,
                float(rgb & 0xff) / 255.f, alpha};
    }
    // "#RRGGBB", or with `allowAlpha` also "#RRGGBBAA"; none for any other text.
    static std::optional<Color> fromHexText(std::string_view text, bool allowAlpha);
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kBack{0, 0, -1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kDown{0, -1, 0};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kLeft{-1, 0, 0};
inline constexpr Vec3 kOne{1, 1, 1};
inline constexpr Vec3 kZero{0, 0, 0};

inline Quat identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

inline float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
inline Color lerp(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

// Rounds to the nearest integer, halves to even.
inline int roundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
inline int floorToInt(float v) {
    return static_cast<int>(std::floor(v));
}

// Length-safe normalisation: the zero vector stays zero.
inline Vec3 normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.f);
}

inline float sqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}

inline Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    Vec3 d = to - from;
    float dist = glm::length(d);
    if (dist <= maxStep || dist == 0.f) return to;
    return from + d / dist * maxStep;
}

// Rotation about `axis` (need not be unit) by `degrees`.
inline Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, normalized(axis));
}

// Euler angles in degrees, applied z first, then x, then y.
inline Quat euler(const Vec3& degrees) {
    Quat qx = glm::angleAxis(degrees.x * kDeg2Rad, kRight);
    Quat qy = glm::angleAxis(degrees.y * kDeg2Rad, kUp);
    Quat qz = glm::angleAxis(degrees.z * kDeg2Rad, kForward);
    return qy * qx * qz;
}
inline Quat euler(float x, float y, float z) {
    return euler(Vec3(x, y, z));
}

// Wraps an angle in degrees to [0, 360).
inline float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}

// Inverse of euler(): angles in [0, 360).
Vec3 eulerAngles(const Quat& q);

// Rotation whose +z looks along `forward` with +y as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

// Spherical interpolation, t clamped to 0..1, shortest way.
Quat slerp(const Quat& a, const Quat& b, float t);

// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);

// Turns `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Composes translation, rotation and scale into a matrix.
Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);

inline Vec3 transformPoint(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.f));
}
inline Vec3 transformVector(const Mat4& m, const Vec3& v) {
    return Vec3(m * Vec4(v, 0.f));
}

}  // namespace math

// A ray with a unit direction.
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box given by centre and half extents.
struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};

    static Bounds fromMinMax(const Vec3& mn, const Vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    void encapsulate(const Bounds& o) {
        *this = fromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
    }
    void encapsulate(const Vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    bool contains(const Vec3& p) const {
        Vec3 mn = min(), mx = max();
        return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
    }
    // World bounds of this local box under a matrix.
    Bounds transformed(const Mat4& m) const;
    // Distance along the ray to the box, or a negative value when missed.
    float intersectRay(const Ray& ray) const;
};

// A 2D rectangle: origin at its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(const Vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
