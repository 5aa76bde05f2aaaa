// The cost of drawing the game's fight in the window at 540x960: the game scene as the game
// builds it, both armies full, the fight started. Against it, a separate hand-written GL 3.3
// program on the same context draws the same meshes (copied from the engine's meshes once)
// with the same instancing (one instanced draw per mesh batch, model matrix and colour per
// instance) and a shader of the same lighting (hemisphere ambient, one directional light,
// fog); it draws no text, particles or HUD. Reports both frame times, their ratio, the draw
// calls and the window's frames per second. Runs on $DISPLAY, else on a private Xvfb; says so
// and stops when neither can be had.
//
//   render_window_bench [--frames N] [--msaa SAMPLES] [--screenshot FILE.png]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/StoredSettings.h"
#include "game/army/ArmyController.h"
#include "game/army/ArmyFormation.h"
#include "game/army/Character.h"
#include "game/army/FightModeController.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/GameScenes.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/CardsMode.h"
#include "game/ui/GDPRPopUp.h"
#include "tests/engine/backend/TestDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// Large enough that every formation slot of both armies shows a soldier.
constexpr int32_t kFullArmies = 3282050;

constexpr const char* kPeerVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 s2 = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz),
                   dot(iModel[2].xyz, iModel[2].xyz));
    vNormal = mat3(iModel) * (aNormal / max(s2, vec3(1e-12)));
    vWorld = world.xyz;
    vColor = iColor * aColor;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kPeerFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uSky, uEquator, uGround, uLightDir, uLightColor, uEye, uFogColor, uFogParams;
uniform int uFogMode;
out vec4 fragColor;
void main() {
    float d = length(vWorld - uEye);
    float fog = 1.0;
    if (uFogMode == 1) fog = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) fog = exp(-uFogParams.x * d);
    else if (uFogMode == 3) { float e = uFogParams.x * d; fog = exp(-e * e); }
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 ambient = n.y >= 0.0 ? mix(uEquator, uSky, n.y) : mix(uEquator, uGround, -n.y);
    vec3 color = vColor.rgb * (ambient + uLightColor * max(dot(n, -uLightDir), 0.0));
    color = mix(uFogColor, color, fog);
    fragColor = vec4(color * vColor.a, vColor.a);
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "render_window_bench: peer shader: %s\n", log);
    }
    return s;
}

struct PeerInstance {
    engine::Mat4 model;
    engine::Vec4 color;
};

struct PeerBatch {
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
    bool isBlended = false;
    uint32_t first = 0;
    GLsizei count = 0;
};

// One camera's meshes as the peer holds them: its own instance array and batches.
struct PeerPass {
    engine::gl::CameraPass settings;
    std::vector<PeerInstance> instances;
    std::vector<PeerBatch> batches;
};

// A plain GL program of its own buffers, vertex arrays and shader, sharing only the window.
class GlPeer {
public:
    GlPeer() {
        program = glCreateProgram();
        GLuint vs = compile(GL_VERTEX_SHADER, kPeerVertex), fs = compile(GL_FRAGMENT_SHADER, kPeerFragment);
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        for (const char* name : {"uViewProjection", "uSky", "uEquator", "uGround", "uLightDir", "uLightColor",
                                 "uEye", "uFogColor", "uFogParams", "uFogMode"})
            uniforms.push_back(glGetUniformLocation(program, name));
        glGenBuffers(1, &instanceBuffer);
    }
    ~GlPeer() {
        for (auto& [mesh, gpu] : meshes) {
            glDeleteVertexArrays(1, &gpu.vertexArray);
            glDeleteBuffers(2, gpu.buffers);
        }
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteProgram(program);
    }
    GlPeer(const GlPeer&) = delete;
    GlPeer& operator=(const GlPeer&) = delete;

    // Takes the frame's meshes and instances, outside the timed loop.
    void take(const engine::gl::DrawList& list) {
        width = list.width;
        height = list.height;
        passes.clear();
        for (const engine::gl::CameraPass& pass : list.cameras) {
            PeerPass& p = passes.emplace_back();
            p.settings.view = pass.view;
            p.settings.projection = pass.projection;
            p.settings.position = pass.position;
            p.settings.isClearingColor = pass.isClearingColor;
            p.settings.clearColor = pass.clearColor;
            p.settings.lighting = pass.lighting;
            p.settings.fog = pass.fog;
            for (const auto* group : {&pass.opaque, &pass.transparent})
                for (const engine::gl::MeshBatch& b : *group) {
                    const Gpu& gpu = meshFor(*b.mesh);
                    PeerBatch& out = p.batches.emplace_back();
                    out.vertexArray = gpu.vertexArray;
                    out.indexCount = gpu.indexCount;
                    out.isBlended = group == &pass.transparent;
                    out.first = uint32_t(p.instances.size());
                    out.count = GLsizei(b.count);
                    for (uint32_t i = b.first; i < b.first + b.count; ++i)
                        p.instances.push_back({pass.instances[i].model, pass.instances[i].color});
                }
        }
    }

    // Draws the taken frame and presents it; returns the draw calls.
    int drawAndPresent() {
        int calls = 0;
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const PeerPass& p : passes) {
            const engine::gl::CameraPass& c = p.settings;
            glDepthMask(GL_TRUE);
            if (c.isClearingColor) {
                glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, 1.f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            if (p.instances.empty()) continue;
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(p.instances.size() * sizeof(PeerInstance)),
                         p.instances.data(), GL_STREAM_DRAW);
            const engine::Mat4 viewProjection = c.projection * c.view;
            glUniformMatrix4fv(uniforms[0], 1, GL_FALSE, &viewProjection[0][0]);
            const engine::Vec3 fogParams(c.fog.density, c.fog.start, c.fog.end);
            const engine::Vec3* vectors[] = {&c.lighting.ambientSky, &c.lighting.ambientEquator,
                                             &c.lighting.ambientGround, &c.lighting.lightDirection,
                                             &c.lighting.lightColor, &c.position, &c.fog.color, &fogParams};
            for (size_t i = 0; i < 8; ++i) glUniform3fv(uniforms[i + 1], 1, &(*vectors[i])[0]);
            glUniform1i(uniforms[9], c.fog.mode);
            bool isBlending = false;
            glDisable(GL_BLEND);
            for (const PeerBatch& b : p.batches) {
                if (b.isBlended != isBlending) {
                    isBlending = b.isBlended;
                    glDepthMask(isBlending ? GL_FALSE : GL_TRUE);
                    if (isBlending) glEnable(GL_BLEND);
                    else glDisable(GL_BLEND);
                }
                glBindVertexArray(b.vertexArray);
                for (GLuint i = 0; i < 5; ++i)
                    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(PeerInstance),
                                          reinterpret_cast<const void*>((b.first * sizeof(PeerInstance)) +
                                                                        i * 4 * sizeof(float)));
                glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
                ++calls;
            }
        }
        glBindVertexArray(0);
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
        return calls;
    }

private:
    struct Gpu {
        GLuint vertexArray = 0;
        GLuint buffers[2] = {};
        GLsizei indexCount = 0;
    };

    const Gpu& meshFor(const engine::Mesh& mesh) {
        auto found = meshes.find(&mesh);
        if (found != meshes.end()) return found->second;
        // Interleaved position, normal, colour.
        std::vector<float> vertices;
        vertices.reserve(mesh.positions.size() * 10);
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const engine::Vec3& p = mesh.positions[i];
            const engine::Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vec3(0.f, 1.f, 0.f);
            const engine::Color c = i < mesh.colors.size() ? mesh.colors[i] : engine::Color::white();
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        }
        Gpu gpu;
        gpu.indexCount = GLsizei(mesh.indices.size());
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(2, gpu.buffers);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        const GLint sizes[] = {3, 3, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, 10 * sizeof(float),
                                  reinterpret_cast<const void*>(offset));
            offset += size_t(sizes[a]) * sizeof(float);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint a = 3; a < 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return meshes.emplace(&mesh, gpu).first->second;
    }

    GLuint program = 0;
    GLuint instanceBuffer = 0;
    std::vector<GLint> uniforms;
    std::unordered_map<const engine::Mesh*, Gpu> meshes;
    std::vector<PeerPass> passes;
    int width = 1, height = 1;
};

// The game scene as the game loads it, both armies full, the fight begun; returns the soldiers.
int startFullFight(engine::Runtime& rt) {
    game::ContentErrors errors;
    game::GameContent::set(game::GameContent::load(game::GameContent::defaultAssetsDir(), errors));
    if (!errors.empty()) std::fprintf(stderr, "render_window_bench: content: %s\n", errors.text().c_str());
    game::AssetLibrary::build(game::GameContent::get());
    game::GameScenes::registerAll();
    // A returning player: no consent dialog over the fight.
    engine::StoredSettings::setString(game::GDPRPopUp::kConsentKey, game::GDPRPopUp::kConsentAccepted);
    engine::SceneManager::loadScene(game::GameScenes::kGame);
    rt.runFrames(2);
    if (game::CardsMode::current)
        for (auto& p : game::CardsMode::current->players) p->number = kFullArmies;
    for (const auto& a : game::ArmyController::AllArmyControllers)
        if (a) a->onNumberChanged(true);
    rt.runFrames(60);
    game::FightModeController::StartFight();
    // Past the fight's start-up, when the bodies turn dynamic.
    rt.runFrames(10);
    int soldiers = 0;
    for (const auto& a : game::ArmyController::AllArmyControllers)
        if (a)
            for (const auto& f : a->allFormations)
                for (const auto& c : f->characters()) soldiers += c && c->gameObject()->activeSelf() ? 1 : 0;
    return soldiers;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 100;
    std::string screenshot;
    int msaa = engine::sdl::WindowConfig{}.msaaSamples;
    // --msaa asks for exactly that many samples, on a software renderer too.
    bool isMsaaForced = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--msaa") && i + 1 < argc) {
            msaa = std::max(0, std::atoi(argv[++i]));
            isMsaaForced = true;
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        }
        // Other arguments (the benchmark runner's) do not apply here.
    }

    engine::Log::setStderrLevel(engine::LogLevel::Warning);
    backendtest::TestDisplay display;
    engine::RuntimeConfig config;
    config.headless = false;
    config.screenWidth = 540;
    config.screenHeight = 960;
    engine::Runtime& rt = engine::Runtime::boot(config);

    engine::sdl::WindowConfig windowConfig;
    windowConfig.title = "Tallyfront render benchmark";
    windowConfig.isVsync = false;
    windowConfig.msaaSamples = msaa;
    if (isMsaaForced) windowConfig.softwareMsaaSamples = msaa;
    std::string why;
    engine::sdl::Window* window = display.openWindow(windowConfig, &why);
    if (!window) {
        std::printf("render_window_bench: skipped: no window can be opened (%s)\n", why.c_str());
        engine::Runtime::shutdown(false);
        return 0;
    }

    const int soldiers = startFullFight(rt);
    if (!screenshot.empty()) {
        window->requestScreenshot(screenshot);
        rt.frame();
    }

    // Rounds of engine frames, each followed by as many peer frames of its last frame, so
    // that drifts of the machine (clock speed, caches) touch both alike.
    constexpr int kRounds = 5;
    const int perRound = std::max(1, frames / kRounds);
    double engineSeconds = 0, peerSeconds = 0;
    int64_t drawCalls = 0, instances = 0, triangles = 0, peerCalls = 0;
    GlPeer peer;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < perRound; ++i) {
            rt.frame();
            drawCalls += window->renderStats().drawCalls;
            instances += window->renderStats().instances;
            triangles += window->renderStats().triangles;
        }
        engineSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        peer.take(window->lastDrawList());
        start = Clock::now();
        for (int i = 0; i < perRound; ++i) peerCalls += peer.drawAndPresent();
        peerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    frames = perRound * kRounds;
    const double engineMs = engineSeconds * 1000.0 / frames;
    const double peerMs = peerSeconds * 1000.0 / frames;

    std::printf("render_window_bench: %dx%d drawable, %s\n", window->drawableWidth(),
                window->drawableHeight(), window->glDescription().c_str());
    std::printf("  scene: the game's fight, %d soldiers shown at its start; %d frames each; %dx MSAA\n",
                soldiers, frames, window->msaaSamples());
    std::printf("  engine frame      %8.3f ms  (%lld draw calls, %lld instances, %lld triangles per frame)\n",
                engineMs, static_cast<long long>(drawCalls / frames),
                static_cast<long long>(instances / frames), static_cast<long long>(triangles / frames));
    std::printf("  GL peer frame     %8.3f ms  (%lld draw calls; meshes only)\n", peerMs,
                static_cast<long long>(peerCalls / frames));
    std::printf("  ratio             %8.3f     (goal <= 1.3)\n", engineMs / peerMs);
    std::printf("  window fps        %8.1f     (goal >= 60)\n", 1000.0 / engineMs);
    std::printf("  draw calls/frame  %8lld     (goal <= 40)\n", static_cast<long long>(drawCalls / frames));
    engine::Runtime::shutdown(false);
    return 0;
}
