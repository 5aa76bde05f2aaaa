// Mesh: triangle geometry the renderer draws, and the built-in primitives.
//
// Triangles are wound clockwise when seen from outside (the front face), as in the
// left-handed view space of Camera. Primitives are centred on the origin:
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 along y
//   Cylinder  diameter 1, height 2 along y
//   HexPrism  a hex tile, pointy orientation: corners point along +z and -z, flat sides face
//             +x and -x; circumradius 0.5 (0.866 across the flats), height 1 along y
//   Quad      1 x 1 in the xy plane, facing -z (towards a camera looking along +z); uv (0, 0)
//             at the lower-left corner
//   Coin      diameter 1, thickness 0.1 along y
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, HexPrism, Quad, Coin };
// How finely round primitives are divided. Low: about a quarter of the triangles, for things
// that stand a few dozen pixels tall on the screen.
enum class MeshDetail { High, Low };

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    // One unit normal per position.
    std::vector<Vec3> normals;
    // One texture coordinate per position.
    std::vector<Vec2> uvs;
    // Optional: one colour per position, multiplying the material's colour, so that a mesh of
    // several colours draws as one instanced batch. Empty: white.
    std::vector<Color> colors;
    // Three per triangle.
    std::vector<uint32_t> indices;
    // Local-space box around the positions; see recalculateBounds().
    Bounds bounds;
    // Optional: the same shape with fewer triangles, which renderers with a level of detail
    // draw while the mesh is small on the screen (MeshRenderer::setLodScreenHeight).
    std::shared_ptr<const Mesh> lowDetail;

    void recalculateBounds();

    // The shared, immutable mesh of a primitive (built once per process).
    static std::shared_ptr<const Mesh> primitive(PrimitiveType type, MeshDetail detail = MeshDetail::High);
    // A new mesh of a primitive, free to change.
    static std::shared_ptr<Mesh> buildPrimitive(PrimitiveType type, MeshDetail detail = MeshDetail::High);
};

}  // namespace engine
