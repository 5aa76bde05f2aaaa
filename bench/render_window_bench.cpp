// The cost of drawing a full fight in the window: 400 soldiers, the cards with their labels,
// particles and the HUD at 540x960, for a fixed number of frames. The same run then draws
// the last frame's draw list again and again in a bare loop (the same meshes, instancing and
// shaders, without walking the scene), and reports both frame times, their ratio and the
// draw calls per frame. Runs on $DISPLAY, else on a private Xvfb; says so and stops when
// neither can be had.
//
//   render_window_bench [--frames N] [--msaa SAMPLES] [--screenshot FILE.png]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backend/sdl/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/backend/DemoScene.h"
#include "tests/engine/backend/TestDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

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

    backendtest::DemoScene scene = backendtest::DemoScene::build(200);
    rt.runFrames(60);
    if (!screenshot.empty()) {
        window->requestScreenshot(screenshot);
        rt.frame();
    }

    // Rounds of engine frames, each followed by as many bare replays of its last frame, so
    // that drifts of the machine (clock speed, caches) touch both alike.
    constexpr int kRounds = 5;
    const int perRound = std::max(1, frames / kRounds);
    double engineSeconds = 0, bareSeconds = 0;
    int64_t drawCalls = 0, instances = 0, triangles = 0, bareCalls = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < perRound; ++i) {
            rt.frame();
            drawCalls += window->renderStats().drawCalls;
            instances += window->renderStats().instances;
            triangles += window->renderStats().triangles;
        }
        engineSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        const engine::gl::DrawList kept = window->lastDrawList();
        start = Clock::now();
        for (int i = 0; i < perRound; ++i) {
            window->drawAndPresent(kept);
            bareCalls += window->renderStats().drawCalls;
        }
        bareSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    frames = perRound * kRounds;
    const double engineMs = engineSeconds * 1000.0 / frames;
    const double bareMs = bareSeconds * 1000.0 / frames;

    std::printf("render_window_bench: %dx%d drawable, %s\n", window->drawableWidth(),
                window->drawableHeight(), window->glDescription().c_str());
    std::printf("  scene: %d soldiers, %d cards, HUD; %d frames each; %dx MSAA\n", scene.soldierCount,
                scene.cardCount, frames, window->msaaSamples());
    std::printf("  engine frame      %8.3f ms  (%lld draw calls, %lld instances, %lld triangles per frame)\n",
                engineMs, static_cast<long long>(drawCalls / frames),
                static_cast<long long>(instances / frames), static_cast<long long>(triangles / frames));
    std::printf("  bare GL frame     %8.3f ms  (%lld draw calls)\n", bareMs,
                static_cast<long long>(bareCalls / frames));
    std::printf("  ratio             %8.3f     (goal <= 1.5)\n", engineMs / bareMs);
    std::printf("  draw calls/frame  %8lld     (goal <= 40)\n", static_cast<long long>(drawCalls / frames));
    engine::Runtime::shutdown(false);
    return 0;
}
