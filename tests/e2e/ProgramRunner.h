// Runs the tallyfront program as a child process and collects what it printed.
#pragma once

#include <sys/types.h>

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
// Starts the program with `args` writing its output to the two files, and returns at once:
// the pid, or -1.
pid_t startProgram(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                   const std::filesystem::path& errFile);
// Waits for a started program: its exit code, or 128 + the signal that ended it.
int waitForExit(pid_t pid);
std::filesystem::path programPath();
std::filesystem::path sourceAssets();
std::string readFile(const std::filesystem::path& path);

}  // namespace e2e
