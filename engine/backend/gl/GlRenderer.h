// GlRenderer: draws a DrawList with OpenGL 3.3 core (using only what OpenGL ES 3.0 also
// has): per camera the sky, instanced opaque meshes, stencil outlines, blended meshes, 3D
// text and particles, then the overlay UI in one pass. Needs the GL context current for
// its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/DrawList.h"
#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/Shaders.h"

namespace engine::gl {

struct RenderStats {
    int drawCalls = 0;
    // Mesh instances and particles drawn.
    int instances = 0;
    int64_t triangles = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders and buffers; false with the reason when a shader does not build.
    bool init(ShaderDialect dialect, std::string* error);
    // Frees the GL objects (the context must still be current); draw() then does nothing.
    void shutdown();

    // Draws into the current framebuffer, uploading the glyphs `font` baked since the last call.
    void draw(const DrawList& list, FontAtlas* font);
    // Of the last draw().
    const RenderStats& stats() const;
    // The current framebuffer's pixels, RGBA with full alpha, rows from the top down.
    std::vector<uint8_t> readPixels(int width, int height) const;

private:
    struct State;
    std::unique_ptr<State> st;
};

}  // namespace engine::gl
