// Runs the tallyfront program as a child process and collects what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
};

// Runs the program with `args` (no shell), optionally with extra environment entries.
RunResult runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
std::filesystem::path programPath();
std::filesystem::path sourceAssets();
std::string readFile(const std::filesystem::path& path);

}  // namespace e2e
