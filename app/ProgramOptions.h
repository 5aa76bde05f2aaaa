// ProgramOptions: the command line of tallyfront.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class BotKind { Greedy, Random, Worst, Best };

struct ProgramOptions {
    bool validate = false;
    std::filesystem::path validateDir;
    // validate --strict: a level that cannot be won is an error, not a warning.
    bool validateStrict = false;
    bool solve = false;
    std::vector<std::string> solveRecords;
    std::filesystem::path solveJsonFile;
    std::filesystem::path solveHtmlFile;
    // The level counter at which a record file from outside the content is played.
    int solveLevel = 0;
    bool headless = false;
    int autoplayLevels = 0;
    BotKind bot = BotKind::Greedy;
    uint32_t seed = 1;
    std::filesystem::path dataDir;
    std::filesystem::path analyticsLog;
    bool clearSaves = false;
    int screenWidth = 1080;
    int screenHeight = 1920;
    int windowWidth = 540;
    int windowHeight = 960;
    std::filesystem::path screenshotDir;
    int64_t maxFrames = 0;
    std::filesystem::path assetsDir;
    bool isMuted = false;
    // The sound mix goes to this WAV file (following the game clock) instead of a device.
    std::filesystem::path audioOut;
};

// Parses argv. Returns the exit code when the program should stop at once (0 after --help or
// --version, 2 for bad arguments, with the usage on stderr), none to go on.
std::optional<int> parseOptions(int argc, char** argv, ProgramOptions& out);

}  // namespace app
