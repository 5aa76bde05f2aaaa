/*
 * Builds the primitive meshes from code and shares finished ones through a cache.
 * Mesh::primitive() calls buildPrimitive() on the first request for a shape and detail; that picks
 * a build function, which feeds a MeshBuilder with faces, rings and caps. The builder appends to
 * the mesh's parallel arrays, and the bounds are computed once all vertices are in. Triangle order
 * matters throughout, since the clockwise side is the front.
 */
#include "engine/render/Mesh.h"

#include <array>

namespace engine {

namespace {

// Appends vertices and triangles to a mesh it refers to but does not own, so the mesh must outlive
// it. Its methods only add, which lets several parts, such as a side and two caps, go into one
// mesh.
class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& m) : mesh(m) {}

    uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh.positions.push_back(p);
        // Normals may come in at any length but zero. The three pushes keep positions, normals and
        // uvs the same length, as one index addresses all of them.
        mesh.normals.push_back(math::normalized(n));
        mesh.uvs.push_back(uv);
        return uint32_t(mesh.positions.size() - 1);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // Corners clockwise as seen from outside: lower-left, upper-left, upper-right, lower-right.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Both triangles share the diagonal a to c and keep the clockwise order of the corners.
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // A flat face with outward normal n, centred at c, spanning ±u and ±v; cross(u, v) must be -n.
    void face(const Vec3& c, const Vec3& u, const Vec3& v, const Vec3& n) {
        // The corners get their own vertices, so neighbouring faces keep separate normals and the
        // edges between them look sharp.
        uint32_t a = vertex(c - u - v, n, {0, 0});
        uint32_t b = vertex(c - u + v, n, {0, 1});
        uint32_t cc = vertex(c + u + v, n, {1, 1});
        uint32_t d = vertex(c + u - v, n, {1, 0});
        quad(a, b, cc, d);
    }

    struct Ring {
        float radius;
        float y;
        // Normal in the (radial, y) plane.
        Vec2 normal;
        float v;
    };

    // A surface of revolution about y from rings listed bottom to top. Increasing angle
    // runs to the right when seen from outside, which gives the clockwise winding.
    void lathe(const std::vector<Ring>& rings, int segments) {
        // Indices count from the start of the whole mesh, so they are offset by the vertices
        // already there.
        uint32_t first = uint32_t(mesh.positions.size());
        for (const Ring& r : rings) {
            // One vertex more than there are segments: the last repeats the first position with u
            // = 1 instead of 0, so the texture does not run backwards across the closing segment.
            for (int j = 0; j <= segments; ++j) {
                float a = 2.f * math::kPi * float(j) / float(segments);
                float c = std::cos(a), s = std::sin(a);
                vertex({r.radius * c, r.y, r.radius * s}, {r.normal.x * c, r.normal.y, r.normal.x * s},
                       {float(j) / float(segments), r.v});
            }
        }
        // With 8 segments a ring has 9 vertices. For first = 0, k = 1 and j = 2 this gives a = 11,
        // b = 20 on the ring above, c = 21 and d = 12.
        uint32_t stride = uint32_t(segments + 1);
        for (size_t k = 0; k + 1 < rings.size(); ++k) {
            for (int j = 0; j < segments; ++j) {
                uint32_t a = first + uint32_t(k) * stride + uint32_t(j);
                uint32_t b = a + stride, c = b + 1, d = a + 1;
                // Rings of radius 0 are poles: one triangle of the quad collapses there.
                if (rings[k + 1].radius > 0.f) triangle(a, b, c);
                if (rings[k].radius > 0.f) triangle(a, c, d);
            }
        }
    }

    // A flat cap of a prism or cylinder at height y, facing up (+y) or down.
    void cap(const std::vector<Vec2>& ringXz, float y, bool up, float radius) {
        Vec3 n(0.f, up ? 1.f : -1.f, 0.f);
        // Maps the circle into the unit square: with radius 0.5, x = -0.5 gives u = 0 and x = 0.5
        // gives u = 1.
        auto uvOf = [radius](Vec2 p) { return Vec2(0.5f + p.x / (2 * radius), 0.5f + p.y / (2 * radius)); };
        uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = uint32_t(mesh.positions.size());
        // The rim gets new vertices with the cap's own vertical normal, which keeps the edge to
        // the side sharp.
        for (Vec2 p : ringXz) vertex({p.x, y, p.y}, n, uvOf(p));
        uint32_t count = uint32_t(ringXz.size());
        for (uint32_t j = 0; j < count; ++j) {
            // The modulo joins the last rim point to the first and so closes the fan.
            uint32_t a = first + j, b = first + (j + 1) % count;
            // For successive ring points cross(p[j], p[j + 1]) points down.
            if (up) {
                triangle(centre, b, a);
            } else {
                triangle(centre, a, b);
            }
        }
    }

private:
    Mesh& mesh;
};

void buildCube(MeshBuilder& b) {
    const float h = 0.5f;
    const Vec3 x(h, 0, 0), y(0, h, 0), z(0, 0, h);
    // Here u is z and v is y, and cross(z, y) = -x, the opposite of the normal as face() requires.
    // The other five calls choose their axes and signs by the same rule.
    b.face(x, z, y, {1, 0, 0});
    b.face(-x, -z, y, {-1, 0, 0});
    b.face(y, x, z, {0, 1, 0});
    b.face(-y, x, -z, {0, -1, 0});
    b.face(z, -x, y, {0, 0, 1});
    b.face(-z, x, y, {0, 0, -1});
}

void buildQuad(MeshBuilder& b) {
    b.face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
}

// A sphere of radius r split in two at the equator, the halves `gap` apart along y.
void buildRoundedColumn(MeshBuilder& b, float r, float halfGap, int stacks, int segments) {
    std::vector<MeshBuilder::Ring> rings;
    // Stacks are shared evenly between the two halves, so an odd count loses one.
    int half = stacks / 2;
    float totalHeight = 2.f * (r + halfGap);
    auto add = [&](float phi, float centreY) {
        float y = centreY + r * std::sin(phi);
        // In floating point the cosine at a pole need not be exactly 0, but lathe() recognises
        // poles by a radius of 0. Near a right angle the radius is therefore set to 0 outright.
        float radius = std::fabs(phi) >= math::kPi * 0.5f - 1e-6f ? 0.f : r * std::cos(phi);
        rings.push_back({radius, y, {std::cos(phi), std::sin(phi)}, (y + totalHeight * 0.5f) / totalHeight});
    };
    for (int i = 0; i <= half; ++i)
        add(-math::kPi * 0.5f + math::kPi * 0.5f * float(i) / float(half), -halfGap);
    // Without a gap the upper half skips its equator ring, which the lower half has already added.
    // With a gap both rings stay, and the band between them is the capsule's straight side. With
    // 10 stacks that makes 11 rings for a sphere and 12 for a capsule.
    for (int i = halfGap > 0.f ? 0 : 1; i <= half; ++i)
        add(math::kPi * 0.5f * float(i) / float(half), halfGap);
    b.lathe(rings, segments);
}

void buildCylinder(MeshBuilder& b, float r, float halfHeight, int segments) {
    // Two rings with level normals make the side. The caps below bring their own rim vertices, as
    // a shared one could hold only one normal.
    b.lathe({{r, -halfHeight, {1, 0}, 0.f}, {r, halfHeight, {1, 0}, 1.f}}, segments);
    std::vector<Vec2> ring;
    for (int j = 0; j < segments; ++j) {
        float a = 2.f * math::kPi * float(j) / float(segments);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    b.cap(ring, halfHeight, true, r);
    b.cap(ring, -halfHeight, false, r);
}

void buildHexPrism(MeshBuilder& b) {
    const float r = 0.5f, h = 0.5f;
    std::array<Vec2, 6> corners;
    for (int k = 0; k < 6; ++k) {
        // Corners lie at 30, 90, 150 degrees and so on, which puts one on +z (90) and one on -z
        // (270).
        float a = (30.f + 60.f * float(k)) * math::kDeg2Rad;
        corners[size_t(k)] = {r * std::cos(a), r * std::sin(a)};
    }
    for (int k = 0; k < 6; ++k) {
        Vec2 p = corners[size_t(k)], q = corners[size_t((k + 1) % 6)];
        // A side's normal points halfway between its corners: for k = 0 they are at 30 and 90
        // degrees, so the normal is at 60.
        float mid = (60.f + 60.f * float(k)) * math::kDeg2Rad;
        Vec3 n(std::cos(mid), 0.f, std::sin(mid));
        uint32_t lo0 = b.vertex({p.x, -h, p.y}, n, {0, 0});
        uint32_t hi0 = b.vertex({p.x, h, p.y}, n, {0, 1});
        uint32_t hi1 = b.vertex({q.x, h, q.y}, n, {1, 1});
        uint32_t lo1 = b.vertex({q.x, -h, q.y}, n, {1, 0});
        b.quad(lo0, hi0, hi1, lo1);
    }
    std::vector<Vec2> ring(corners.begin(), corners.end());
    b.cap(ring, h, true, r);
    b.cap(ring, -h, false, r);
}

const char* primitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::HexPrism:
            return "HexPrism";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Coin:
            return "Coin";
    }
    return "Mesh";
}

}  // namespace

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vec3 mn = positions[0], mx = positions[0];
    for (const Vec3& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    bounds = Bounds::fromMinMax(mn, mx);
}

std::shared_ptr<Mesh> Mesh::buildPrimitive(PrimitiveType type, MeshDetail detail) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = primitiveName(type);
    if (detail == MeshDetail::Low) mesh->name += "Low";
    const bool isLow = detail == MeshDetail::Low;
    MeshBuilder b(*mesh);
    switch (type) {
        case PrimitiveType::Cube:
            buildCube(b);
            break;
        case PrimitiveType::Sphere:
            buildRoundedColumn(b, 0.5f, 0.f, isLow ? 4 : 10, isLow ? 8 : 16);
            break;
        case PrimitiveType::Capsule:
            buildRoundedColumn(b, 0.5f, 0.5f, isLow ? 4 : 10, isLow ? 8 : 16);
            break;
        case PrimitiveType::Cylinder:
            buildCylinder(b, 0.5f, 1.f, isLow ? 8 : 24);
            break;
        case PrimitiveType::HexPrism:
            buildHexPrism(b);
            break;
        case PrimitiveType::Quad:
            buildQuad(b);
            break;
        case PrimitiveType::Coin:
            buildCylinder(b, 0.5f, 0.05f, isLow ? 10 : 32);
            break;
    }
    // Must follow the building, as the builder does not touch the bounds.
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type, MeshDetail detail) {
    // Immutable shared data: nothing to reset between simulated processes.
    static std::array<std::shared_ptr<const Mesh>, 14> cache;
    // Two slots per type, High first: a low Sphere (type 1) is slot 3, and a low Coin (type 6) is
    // slot 13, the last. A new primitive type needs two more slots in the array.
    auto& slot = cache[size_t(type) * 2 + (detail == MeshDetail::Low ? 1 : 0)];
    if (!slot) slot = buildPrimitive(type, detail);
    return slot;
}

}  // namespace engine
