// libFuzzer target for the command line: the input is split at NUL bytes into arguments.
// Parsing ends with options, a usage message or help, never a crash. (Run it with
// -close_fd_mask=3: help and usage texts would flood the output.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"tallyfront"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    app::ProgramOptions options;
    std::optional<int> code = app::parseOptions(int(args.size()), argv.data(), options);
    if (code && *code != 0 && *code != 2) __builtin_trap();
    if (!code && options.maxFrames < 0) __builtin_trap();
    return 0;
}
