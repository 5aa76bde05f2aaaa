// GameProgram: boots the engine and plays the game, in a window or headless.
#pragma once

#include "app/ProgramOptions.h"

namespace app {

int runGame(const ProgramOptions& options);

}  // namespace app
