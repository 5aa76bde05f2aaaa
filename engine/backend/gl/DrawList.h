// DrawList: one frame of the scene as the GPU draws it: per camera the instance data of
// every batch, the outlines, the 3D text and the particles, then the overlay UI. Built from
// the scene data by DrawListBuilder and drawn by GlRenderer; plain data, so a frame can be
// kept and drawn again (the bare replay of the render benchmark).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

// How the mesh shader colours an instance.
enum class Shading : uint8_t { Lit = 0, Unlit = 1, Glow = 2 };

// One mesh instance: its model matrix, colour and shading. For Glow, params.y and params.z
// are the pulse's "_BlendOffset" and "_SpeedMul"; outline instances carry the mesh's local
// centre in params.yzw.
struct MeshInstance {
    Mat4 model{1.f};
    Vec4 color{1.f};
    Vec4 params{0.f};
};

// A run of instances of one mesh in CameraPass::instances.
struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    BlendMode blend = BlendMode::Opaque;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct OutlineDraw {
    Color color;
    float width = 0.f;
    std::vector<MeshBatch> batches;
};

struct ParticleInstance {
    // xyz: world position, w: size.
    Vec4 positionSize{0.f};
    Vec4 color{1.f};
};

struct ParticleBatch {
    BlendMode blend = BlendMode::Alpha;
    uint32_t first = 0;
    uint32_t count = 0;
};

// A vertex of a 3D text glyph quad, six per glyph. `outline` is the rim's colour and
// `outlineEdge` the distance-field value where the rim ends (the glyph's own edge is 0.502).
struct TextVertex {
    Vec3 position{0.f};
    Vec2 uv{0.f};
    Vec4 color{1.f};
    Vec4 outline{0.f};
    float outlineEdge = 1.f;
};

enum class UiShape : uint8_t { RoundedRectangle = 0, Ellipse = 1, Glyph = 2 };

// A vertex of a UI quad, six per quad, in pixels with the origin bottom-left. `local` is the
// point relative to the shape's centre in pixels; shape = (corner radius, UiShape, unused,
// unused).
struct UiVertex {
    Vec2 position{0.f};
    Vec2 local{0.f};
    Vec2 halfSize{0.f};
    Vec2 uv{0.f};
    Vec4 color{1.f};
    Vec4 shape{0.f};
};

struct SkyGradient {
    Vec3 top{0.f};
    Vec3 horizon{0.f};
    Vec3 bottom{0.f};
    float exponent = 1.f;
};

struct Lighting {
    Vec3 ambientSky{0.f};
    Vec3 ambientEquator{0.f};
    Vec3 ambientGround{0.f};
    // The direction the light travels in, and its colour times intensity (zero: no light).
    Vec3 lightDirection{0.f, -1.f, 0.f};
    Vec3 lightColor{0.f};
};

// mode 0: off, 1: linear, 2: exponential, 3: exponential squared.
struct Fog {
    int mode = 0;
    Vec3 color{0.5f};
    float density = 0.f;
    float start = 0.f;
    float end = 1.f;
};

struct CameraPass {
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 position{0.f};
    bool isClearingColor = false;
    bool isClearingDepth = true;
    Color clearColor;
    bool isDrawingSky = false;
    SkyGradient sky;
    Lighting lighting;
    Fog fog;

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> opaque;
    std::vector<OutlineDraw> outlines;
    // Back to front.
    std::vector<MeshBatch> transparent;
    std::vector<TextVertex> text;
    std::vector<ParticleInstance> particles;
    std::vector<ParticleBatch> particleBatches;
    // Camera-facing labels: drawn last and over everything the camera drew, so that what
    // stands between them and the camera never cuts them.
    std::vector<TextVertex> labels;
};

struct DrawList {
    int width = 1;
    int height = 1;
    // Scaled game time, for the glow pulse.
    float time = 0.f;
    std::vector<CameraPass> cameras;
    // Back to front.
    std::vector<UiVertex> ui;
};

}  // namespace engine::gl
