/*
 * Holds the GLSL bodies of the renderer's programs and hands them out as vertex and fragment
 * pairs. The bodies carry no version line; withVersion() adds the one for the dialect, so the same
 * text serves desktop and browser. Attribute locations and uniform names are a contract with the
 * renderer and have to change on both sides together. The fragment shaders write colours already
 * multiplied by alpha, as the blend function expects.
 */
#include "engine/backend/gl/Shaders.h"

namespace engine::gl {

namespace {

// Shared by the fragment shaders of the scene: the render settings' fog.
#define FOG_FUNCTION                                                                                    \
    "uniform int uFogMode;\n"                                                                           \
    "uniform vec3 uFogColor;\n"                                                                         \
    "uniform vec3 uFogParams;\n"                                                                        \
    "float fogFactor(float dist) {\n"                                                                   \
    "    if (uFogMode == 1)\n"                                                                          \
    "        return clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);\n" \
    "    if (uFogMode == 2) return exp(-uFogParams.x * dist);\n"                                        \
    "    if (uFogMode == 3) { float e = uFogParams.x * dist; return exp(-e * e); }\n"                   \
    "    return 1.0;\n"                                                                                 \
    "}\n"

// The model matrix arrives as four columns per instance. Dividing the normal by the squared axis
// lengths and then applying the matrix amounts to scaling by the inverse: with scale (2, 1, 1),
// normal (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0). The lower limit keeps an axis scaled
// to zero from dividing by zero. A mesh without colours reads white for aColor, which leaves the
// instance colour as it is.
constexpr std::string_view kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vParams;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation-and-scale matrix, without inverting it.
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                   dot(model[2].xyz, model[2].xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-12)));
    vWorld = world.xyz;
    vUv = aUv;
    vColor = iColor * aColor;
    vParams = iParams;
    gl_Position = uViewProjection * world;
}
)";

// vParams.x picks the shading: 0 is lit, 2 glows, other values show the plain colour. A glow
// writes alpha 0, so blending adds it, and fog dims it instead of tinting it. Its brightness
// swings between 0.45 and 1: with vParams.z = 1 and vParams.y = 0 it peaks at 0.5 s and is lowest
// at 1.5 s. Lit faces seen from behind flip their normal. Ambient light goes from equator to sky
// as n.y rises to 1, and to ground as it falls to -1.
constexpr std::string_view kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vParams;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
uniform float uTime;
)" FOG_FUNCTION R"(
layout(location = 0) out vec4 fragColor;
void main() {
    int shading = int(vParams.x + 0.5);
    float fog = fogFactor(length(vWorld - uCameraPosition));
    if (shading == 2) {
        // Glow: added to what is behind, pulsing; a quad fades towards its edges.
        float pulse = 0.5 + 0.5 * sin((uTime * vParams.z + vParams.y) * 3.14159265);
        vec2 e = min(vUv, vec2(1.0) - vUv);
        float edge = vParams.w > 0.5 ? smoothstep(0.0, 0.2, min(e.x, e.y)) : 1.0;
        fragColor = vec4(vColor.rgb * (vColor.a * mix(0.45, 1.0, pulse) * edge * fog), 0.0);
        return;
    }
    vec3 color = vColor.rgb;
    if (shading == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                                  : mix(uAmbientEquator, uAmbientGround, -n.y);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        color *= ambient + uLightColor * diffuse;
    }
    color = mix(uFogColor, color, fog);
    fragColor = vec4(color * vColor.a, vColor.a);
}
)";

// Here iParams.yzw is the mesh's centre in its own space, while the mesh shader reads the same
// slots for its glow. Clip space spans 2 units across the viewport, so a width of 3 pixels on 600
// is 2 * 3 / 600 = 0.01. Multiplying by p.w cancels the later perspective division, which keeps
// the width equal at any distance. A vertex that projects onto the centre has no direction and
// stays put.
constexpr std::string_view kOutlineVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProjection;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 p = uViewProjection * (model * vec4(aPosition, 1.0));
    vec4 c = uViewProjection * (model * vec4(iParams.yzw, 1.0));
    // Away from the mesh's projected centre, in pixels: a convex mesh grows by uWidth all round.
    vec2 d = (p.xy / p.w - c.xy / c.w) * uViewport;
    float len = length(d);
    vec2 dir = len > 1e-4 ? d / len : vec2(0.0);
    p.xy += dir * (2.0 * uWidth / uViewport) * p.w;
    gl_Position = p;
}
)";

// uColor comes with plain alpha and is multiplied here. In the marking draw the colour mask
// discards this output.
constexpr std::string_view kOutlineFragment = R"(
precision highp float;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb * uColor.a, uColor.a);
}
)";

// Vertex numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
// viewport without any vertex buffer.
constexpr std::string_view kSkyVertex = R"(
precision highp float;
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Takes the pixel's point on the near and on the far plane back to world space; their difference
// is the view direction, for perspective and orthographic cameras alike. Its y blends from the
// horizon at 0 to the top at 1 or the bottom at -1. Below the horizon the curve is a square root,
// so y = -0.25 is already halfway to the bottom colour. The noise stays within half a step of an
// 8-bit channel.
constexpr std::string_view kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, uExponent))
                              : mix(uHorizon, uBottom, pow(-dir.y, 0.5));
    // A little noise keeps the gradient from banding.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
)";

// Vertex numbers 0 to 3 give the corners (-1, -1), (1, -1), (-1, 1) and (1, 1), in the order a
// triangle strip needs. The camera's axes turn the quad towards the viewer. iPositionSize.w is the
// full side length, hence the factor 0.5.
constexpr std::string_view kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 world = iPositionSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (0.5 * iPositionSize.w);
    vCorner = corner;
    vColor = iColor;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The disc is solid up to 0.45 of the half side and fades to nothing at 1, so the quad's corners,
// at about 1.41, are discarded. Fog dims additive particles towards black, since they only add
// light; the others blend towards the fog colour.
constexpr std::string_view kParticleFragment = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform int uAdditive;
)" FOG_FUNCTION R"(
layout(location = 0) out vec4 fragColor;
void main() {
    float disc = 1.0 - smoothstep(0.45, 1.0, length(vCorner));
    float alpha = vColor.a * disc;
    if (alpha <= 0.002) discard;
    float fog = fogFactor(length(vWorld - uCameraPosition));
    if (uAdditive == 1) {
        fragColor = vec4(vColor.rgb * alpha * fog, 0.0);
    } else {
        fragColor = vec4(mix(uFogColor, vColor.rgb, fog) * alpha, alpha);
    }
}
)";

// Positions are already in world space, so there is no model matrix. The flat outputs take their
// value from one vertex of each triangle, so its three vertices should carry the same outline.
constexpr std::string_view kTextVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aOutlineEdge;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
flat out vec4 vOutline;
flat out float vOutlineEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    vOutline = aOutline;
    vOutlineEdge = aOutlineEdge;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The atlas holds distance fields with the glyph's edge at 128/255.
#define GLYPH_COVERAGE                                     \
    "uniform sampler2D uAtlas;\n"                          \
    "float glyphCoverage(vec2 uv) {\n"                     \
    "    float d = texture(uAtlas, uv).r;\n"               \
    "    float w = max(fwidth(d), 1e-4);\n"                \
    "    return clamp((d - 0.502) / w + 0.5, 0.0, 1.0);\n" \
    "}\n"

// fwidth() tells how much the distance changes from one pixel to the next, which keeps the edge
// about one pixel soft at any size. At d = 0.502 the fill covers half. A vOutlineEdge below that
// puts the rim outside the glyph. The fill lies over the rim: fill 0.5 and rim 1 give alpha 0.5 +
// 1 * 0.5 = 1. The fog colour is multiplied by alpha because `color` already is.
constexpr std::string_view kTextFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
flat in vec4 vOutline;
flat in float vOutlineEdge;
uniform vec3 uCameraPosition;
uniform sampler2D uAtlas;
)" FOG_FUNCTION R"(
layout(location = 0) out vec4 fragColor;
void main() {
    // Distance field with the glyph's edge at 128/255; the rim reaches out to vOutlineEdge.
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d), 1e-4);
    float fill = vColor.a * clamp((d - 0.502) / w + 0.5, 0.0, 1.0);
    float rim = vOutline.a * clamp((d - vOutlineEdge) / w + 0.5, 0.0, 1.0);
    float alpha = fill + rim * (1.0 - fill);
    if (alpha <= 0.002) discard;
    float fog = fogFactor(length(vWorld - uCameraPosition));
    vec3 color = vColor.rgb * fill + vOutline.rgb * rim * (1.0 - fill);
    fragColor = vec4(mix(uFogColor * alpha, color, fog), alpha);
}
)";

// Maps pixels with the origin at the bottom left to clip space: x = 200 on a viewport 800 wide
// becomes 200 / 800 * 2 - 1 = -0.5.
constexpr std::string_view kUiVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalfSize;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aShape;
uniform vec2 uViewport;
out vec2 vLocal;
flat out vec2 vHalfSize;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape.y picks the shape: 2 is a glyph, 1 an ellipse, anything else a box with corner radius
// vShape.x. The ellipse distance is an estimate, exact for circles: half size 10 at local (5, 0)
// gives 0.5 * -0.5 / 0.05 = -5. Its centre would divide by zero and is handled apart. For a box of
// half size (50, 20) with radius 5, local (50, 0) gives q = (5, -15) and distance 0, so coverage
// is 0.5 right on the edge.
constexpr std::string_view kUiFragment = R"(
precision highp float;
in vec2 vLocal;
flat in vec2 vHalfSize;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
)" GLYPH_COVERAGE R"(
layout(location = 0) out vec4 fragColor;
void main() {
    int shape = int(vShape.y + 0.5);
    float coverage;
    if (shape == 2) {
        coverage = glyphCoverage(vUv);
    } else {
        // Signed distance to the shape's edge in pixels, negative inside.
        float dist;
        if (shape == 1) {
            vec2 ab = max(vHalfSize, vec2(1e-3));
            float k0 = length(vLocal / ab);
            float k1 = length(vLocal / (ab * ab));
            dist = k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -min(ab.x, ab.y);
        } else {
            float r = vShape.x;
            vec2 q = abs(vLocal) - vHalfSize + r;
            dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        }
        coverage = clamp(0.5 - dist, 0.0, 1.0);
    }
    float alpha = vColor.a * coverage;
    if (alpha <= 0.002) discard;
    fragColor = vec4(vColor.rgb * alpha, alpha);
}
)";

}  // namespace

// In each pair the fragment inputs must match the vertex outputs by name and type, or the link in
// GlProgram::build() fails.
ShaderSource Shaders::mesh() {
    return {kMeshVertex, kMeshFragment};
}
ShaderSource Shaders::outline() {
    return {kOutlineVertex, kOutlineFragment};
}
ShaderSource Shaders::sky() {
    return {kSkyVertex, kSkyFragment};
}
ShaderSource Shaders::particle() {
    return {kParticleVertex, kParticleFragment};
}
ShaderSource Shaders::text() {
    return {kTextVertex, kTextFragment};
}
ShaderSource Shaders::ui() {
    return {kUiVertex, kUiFragment};
}

// GLSL wants the version line ahead of any other code, so it is put in front here. Dialects other
// than GlslEs300 get the desktop line; desktop GLSL accepts the precision statements in the bodies
// without effect.
std::string Shaders::withVersion(ShaderDialect dialect, std::string_view body) {
    std::string out = dialect == ShaderDialect::GlslEs300 ? "#version 300 es\n" : "#version 330 core\n";
    out += body;
    return out;
}

}  // namespace engine::gl
