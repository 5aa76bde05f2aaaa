/*
 * Checks the built-in meshes as pure data, with no scene or engine fixture. One parameterized test
 * runs the same geometric rules over each listed shape: matching array lengths, expected size,
 * unit normals and consistent winding. Two plain tests cover the hexagon's orientation, the quad's
 * texture coordinates, and the difference between the shared primitive and a freely editable copy.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The size is the full extent of the bounding box. For the hexagonal prism, 0.8660254 is
// sqrt(3)/2, the distance between opposite flat sides when opposite corners are 1 apart.
struct PrimitiveCase {
    PrimitiveType type;
    Vec3 size;
};

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsAClosedOutwardShapeWoundClockwiseFromOutside) {
    auto mesh = Mesh::primitive(GetParam().type);
    ASSERT_FALSE(mesh->positions.empty());
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);

    Vec3 size = GetParam().size;
    EXPECT_NEAR(mesh->bounds.size().x, size.x, 1e-4f);
    EXPECT_NEAR(mesh->bounds.size().y, size.y, 1e-4f);
    EXPECT_NEAR(mesh->bounds.size().z, size.z, 1e-4f);
    EXPECT_LT(glm::length(mesh->bounds.center), 1e-5f);

    // The quad passes through the centre, so its normals are at right angles to its positions and
    // the outward test would give 0.
    bool isFlat = GetParam().type == PrimitiveType::Quad;
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vec3& n = mesh->normals[i];
        EXPECT_NEAR(glm::length(n), 1.f, 1e-4f) << "vertex " << i;
        if (isFlat) {
            EXPECT_EQ(n, Vec3(0, 0, -1));
        } else {
            // Convex and centred: every normal points away from the centre.
            EXPECT_GT(glm::dot(n, mesh->positions[i]), 0.f) << "vertex " << i;
        }
    }
    int degenerate = 0;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        // A bad index has to stop the test here, before it is used to read the positions.
        ASSERT_LT(std::max({a, b, c}), mesh->positions.size());
        Vec3 pa = mesh->positions[a], pb = mesh->positions[b], pc = mesh->positions[c];
        // In left-handed space a clockwise triangle has this cross product pointing at the viewer.
        // For (-0.5, -0.5), (-0.5, 0.5), (0.5, 0.5) in the z = 0 plane it is (0, 0, -1), the
        // quad's normal.
        Vec3 faceNormal = glm::cross(pb - pa, pc - pa);
        // A triangle without area has no direction to compare, so it is counted here and fails the
        // check after the loop.
        if (glm::length(faceNormal) < 1e-8f) {
            ++degenerate;
            continue;
        }
        Vec3 vertexNormals = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        EXPECT_GT(glm::dot(faceNormal, vertexNormals), 0.f) << "triangle " << t / 3;
    }
    EXPECT_EQ(degenerate, 0);
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest,
                         testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}},
                                         PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                         PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}},
                                         PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                         PrimitiveCase{PrimitiveType::HexPrism, {0.8660254f, 1, 1}},
                                         PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}},
                                         PrimitiveCase{PrimitiveType::Coin, {1, 0.1f, 1}}),
                         [](const testing::TestParamInfo<PrimitiveCase>& info) {
                             // The mesh name becomes part of the test name, so it has to be unique
                             // and made of letters, digits and underscores.
                             return Mesh::primitive(info.param.type)->name;
                         });

TEST(MeshTest, HexPrismIsPointyAlongZAndQuadUvsStartBottomLeft) {
    auto hex = Mesh::primitive(PrimitiveType::HexPrism);
    bool hasTip = false;
    for (const Vec3& p : hex->positions) hasTip |= std::fabs(p.x) < 1e-6f && std::fabs(p.z - 0.5f) < 1e-6f;
    EXPECT_TRUE(hasTip);

    auto quad = Mesh::primitive(PrimitiveType::Quad);
    // The corner (-0.5, -0.5) maps to (0, 0) and (0.5, 0.5) to (1, 1).
    for (size_t i = 0; i < quad->positions.size(); ++i)
        EXPECT_EQ(quad->uvs[i], Vec2(quad->positions[i]) + Vec2(0.5f));
}

TEST(MeshTest, PrimitivesAreSharedAndBuildPrimitiveGivesAFreeCopy) {
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Cube), Mesh::primitive(PrimitiveType::Cube));
    auto own = Mesh::buildPrimitive(PrimitiveType::Cube);
    own->positions[0] *= 3.f;
    // The positions were edited directly, so the bounds stay stale until they are recalculated.
    own->recalculateBounds();
    EXPECT_GT(own->bounds.size().x, 1.f);
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Cube)->bounds.size(), Vec3(1.f));
}

}  // namespace
