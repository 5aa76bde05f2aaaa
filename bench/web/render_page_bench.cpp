// The browser's side of render_window_bench: the same full fight (400 soldiers, the cards with
// their labels, particles and the HUD) drawn in the page's canvas, one engine frame per
// animation frame. Reported twice: each frame waited for by reading a pixel back (the drawing's
// own time, with the stall of the read), and the interval between animation frames without
// waiting (what a player sees; at least the display's 16.7 ms). The result goes to the console
// and the log; the title ends with "done".
//
//   node tests/web/measure-render.mjs      (serves build/web-bench and reads the figure)
#include <chrono>
#include <cstdio>

#include "engine/backend/web/Page.h"
#include "engine/backend/web/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/backend/DemoScene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmup = 60;
constexpr int kFrames = 150;

struct Bench {
    int frame = 0;
    double seconds = 0;
    Clock::time_point intervalStart;
    double intervalSeconds = 0;
    engine::web::Window* window = nullptr;
    backendtest::DemoScene scene;
};

Bench& bench() {
    static Bench b;
    return b;
}

// Warm-up, then frames waited for, then frames not waited for.
bool step() {
    Bench& b = bench();
    auto start = Clock::now();
    engine::Runtime::get().frame();
    if (b.frame < kWarmup + kFrames) {
        b.window->finish();
        if (b.frame >= kWarmup) b.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    } else if (b.frame == kWarmup + kFrames) {
        b.intervalStart = start;
    }
    if (++b.frame < kWarmup + 2 * kFrames + 1) return true;
    b.intervalSeconds = std::chrono::duration<double>(start - b.intervalStart).count();
    return false;
}

void finished() {
    Bench& b = bench();
    const auto& stats = b.window->renderStats();
    std::printf("render_page_bench: %dx%d drawable, %s\n", b.window->drawableWidth(), b.window->drawableHeight(),
                b.window->glDescription().c_str());
    std::printf("  scene: %d soldiers, %d cards, HUD; %d frames\n", b.scene.soldierCount, b.scene.cardCount, kFrames);
    std::printf("  engine frame      %8.3f ms  (%d draw calls, %d instances per frame; read back)\n",
                b.seconds * 1000.0 / kFrames, stats.drawCalls, stats.instances);
    std::printf("  frame interval    %8.3f ms  (animation frames, not waited for)\n",
                b.intervalSeconds * 1000.0 / kFrames);
    std::fflush(stdout);
    engine::web::Page::setExitCode(0);
    engine::web::Page::setTitle("render_page_bench - done");
}

}  // namespace

int main() {
    engine::Log::setStderrLevel(engine::LogLevel::Warning);
    engine::RuntimeConfig config;
    config.headless = false;
    config.screenWidth = 540;
    config.screenHeight = 960;
    engine::Runtime::boot(config);
    engine::web::WindowConfig wc;
    wc.fixedWidth = 540;
    wc.fixedHeight = 960;
    std::string why;
    Bench& b = bench();
    b.window = engine::web::Window::open(wc, &why);
    if (!b.window) {
        std::printf("render_page_bench: skipped: %s\n", why.c_str());
        engine::web::Page::setExitCode(0);
        engine::web::Page::setTitle("render_page_bench - done");
        return 0;
    }
    b.scene = backendtest::DemoScene::build(200);
    engine::web::Page::runMainLoop(step, finished);
    return 0;
}
