// GameSession: one run of the game, a frame at a time. The desktop program loops over it; the
// browser steps it from its animation frames. The caller opens its window between boot() and
// begin(), after the runtime exists and before the first scene loads.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

#include "app/AutoplayBot.h"
#include "app/ProgramOptions.h"
#include "engine/core/Runtime.h"

namespace app {

class GameSession {
public:
    // Loads and checks the content and boots the runtime (the simulated clock for the bot and
    // headless runs). A non-zero exit code, with the errors on stderr, when it cannot start.
    int boot(const ProgramOptions& options, bool isWindowed);
    // Boots again headless, after the window could not be opened.
    void rebootHeadless();
    // Sound, services, scenes and the bot; `shot` writes the bot's screenshots, when there is a
    // window. `isSilent` keeps a window without sound (the browser's bot runs faster than sound
    // can follow). A non-zero exit code when the run cannot go on (the runtime is shut down then).
    int begin(AutoplayBot::Screenshot shot = {}, bool isSilent = false);
    // Runs one frame; false once the run is over: quit asked, the bot done (and a recording's
    // tail written), the frame cap reached or a bot stuck (exit code 1).
    bool frame();
    bool isAutoplay() const { return bot != nullptr; }
    // Prints the bot's summary, saves and shuts the runtime down; the exit code.
    int finish();

private:
    ProgramOptions options;
    engine::RuntimeConfig cfg;
    bool isWindowed = false;
    engine::Runtime* runtime = nullptr;
    AutoplayBot* bot = nullptr;
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
    int64_t frameCount = 0;
    int lastPlayed = 0;
    float lastProgress = 0.f;
    int exitCode = 0;
    bool isFirstGameFrameSeen = false;
    float recordEnd = -1.f;
};

}  // namespace app
