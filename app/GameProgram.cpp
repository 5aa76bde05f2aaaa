#include "app/GameProgram.h"

#include <csignal>
#include <iostream>

#include "app/GameSession.h"
#include "engine/backend/sdl/Window.h"

namespace app {

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) {
    stopRequested = 1;
}
}  // namespace

int runGame(const ProgramOptions& options) {
    GameSession session;
    bool windowed = !options.headless;
    if (int code = session.boot(options, windowed)) return code;
    if (windowed) {
        engine::sdl::WindowConfig wc;
        wc.width = options.windowWidth;
        wc.height = options.windowHeight;
        wc.screenshotDir = options.screenshotDir;
        std::string why;
        if (!engine::sdl::Window::open(wc, &why)) {
            std::cerr << "tallyfront: cannot open a window (" << why << "); running headless\n";
            windowed = false;
            session.rebootHeadless();
        }
    }
    AutoplayBot::Screenshot shot;
    if (windowed && !options.screenshotDir.empty())
        shot = [](const std::filesystem::path& file) {
            if (auto* w = engine::sdl::Window::current()) w->requestScreenshot(file);
        };
    session.begin(shot);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested && session.frame()) {
    }
    return session.finish();
}

}  // namespace app
