/*
 * Parses hex colours, converts and blends rotations, builds transform matrices, and transforms and
 * ray-tests axis-aligned boxes. The functions keep no state. Rotation functions take and return
 * angles in degrees and work in radians inside.
 */
#include "engine/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <charconv>

namespace engine {

std::optional<Color> Color::fromHexText(std::string_view text, bool allowAlpha) {
    if (text.empty() || text[0] != '#' || !(text.size() == 7 || (allowAlpha && text.size() == 9)))
        return std::nullopt;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        unsigned value = 0;
        const char* end = text.data() + i + 2;
        auto [stop, ec] = std::from_chars(text.data() + i, end, value, 16);
        // A pair such as "1G" parses as 1 but stops early, so the end check is what rejects it.
        if (ec != std::errc() || stop != end) return std::nullopt;
        channels[c] = float(value) / 255.f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace engine

namespace engine::math {

Vec3 eulerAngles(const Quat& qIn) {
    // q = qy * qx * qz; read the rotation matrix R = Ry Rx Rz.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R(1,2) = -sin(x)
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // The limit lies near 89.2 degrees of pitch; beyond it both atan2 arguments shrink towards
    // zero.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the z turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = normalized(forwardIn);
    if (sqrMagnitude(f) < 1e-12f) return identity();
    Vec3 u = normalized(upIn);
    Vec3 r = glm::cross(u, f);
    if (sqrMagnitude(r) < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = normalized(r);
    // The given up only steers the roll; it is rebuilt at right angles to the other two, since the
    // quaternion conversion needs perpendicular unit columns.
    u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = b;
    // q and -q are the same rotation; flipping the sign makes the blend take the shorter arc.
    if (glm::dot(a, b) < 0.f) bb = -b;
    return glm::normalize(glm::slerp(a, bb, t));
}

float angle(const Quat& a, const Quat& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.f);
    return d > 1.f - 1e-7f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float a = angle(from, to);
    // Also avoids dividing by zero below. For rotations 90 degrees apart and a limit of 30, the
    // blend factor is 1/3.
    if (a == 0.f) return to;
    return slerp(from, to, std::min(1.f, maxDegrees / a));
}

Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    // Scaling the columns applies scale before rotation, and the translation is set last,
    // unaffected by either.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.f);
    return m;
}

}  // namespace engine::math

namespace engine {

Bounds Bounds::transformed(const Mat4& m) const {
    Vec3 c = math::transformPoint(m, center);
    Vec3 e(0.f);
    for (int i = 0; i < 3; ++i) {
        // Summing absolute axis contributions yields a box enclosing the turned one: a 45 degree
        // turn about z takes extents (1, 1, 1) to about (1.41, 1.41, 1).
        Vec3 axis = Vec3(m[i]) * extents[i];
        e += glm::abs(axis);
    }
    return {c, e};
}

float Bounds::intersectRay(const Ray& ray) const {
    Vec3 mn = min(), mx = max();
    // Starting at 0 drops boxes behind the origin and returns 0 from inside one. From x -5 along
    // +x, a box from -1 to 1 gives 4 and 6, so the result is 4, in multiples of the direction's
    // length.
    float tmin = 0.f, tmax = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        if (std::fabs(d) < 1e-12f) {
            // A ray parallel to this pair of faces hits only if it starts between them.
            if (o < mn[i] || o > mx[i]) return -1.f;
            continue;
        }
        float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1.f;
    }
    return tmin;
}

}  // namespace engine
