#include "app/GameProgram.h"

#include <csignal>
#include <iostream>

#include "app/GameSession.h"
#include "engine/backend/sdl/Window.h"

namespace app {

namespace {
// The signal that asked the program to stop, or 0.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int signal) {
    stopRequested = signal;
    // A second one ends the program at once.
    std::signal(signal, SIG_DFL);
}
}  // namespace

int runGame(const ProgramOptions& options) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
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
    if (int code = session.begin(shot)) return code;

    while (!stopRequested && session.frame()) {
    }
    const bool wasAutoplay = session.isAutoplay();
    int exitCode = session.finish();
    // Stopped from outside: the shell's code for death by that signal, after the save.
    if (stopRequested) {
        if (wasAutoplay)
            std::cerr << "tallyfront: stopped by signal " << int(stopRequested) << " before the autoplay ended\n";
        return 128 + int(stopRequested);
    }
    return exitCode;
}

}  // namespace app
