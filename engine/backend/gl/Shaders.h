// Shaders: the GLSL sources of the renderer, written in the common subset of GLSL 3.30 core
// and GLSL ES 3.00, so one source serves both; only the version line differs.
#pragma once

#include <string>
#include <string_view>

namespace engine::gl {

enum class ShaderDialect { Glsl330, GlslEs300 };

struct ShaderSource {
    std::string_view vertex;
    std::string_view fragment;
};

class Shaders {
public:
    // Lit, unlit and glow meshes, instanced.
    static ShaderSource mesh();
    // Instanced meshes pushed out by a screen-space width, in one colour: outline masks and rims.
    static ShaderSource outline();
    // The vertical gradient behind everything.
    static ShaderSource sky();
    // Camera-facing soft discs, instanced.
    static ShaderSource particle();
    // Signed-distance-field glyphs in the 3D scene.
    static ShaderSource text();
    // Overlay UI: rounded rectangles, ellipses and glyphs.
    static ShaderSource ui();

    // The version line for the dialect, then the body.
    static std::string withVersion(ShaderDialect dialect, std::string_view body);
};

}  // namespace engine::gl
