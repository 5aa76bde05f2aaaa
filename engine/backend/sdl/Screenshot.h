// Screenshot: writes frames as PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::sdl {

class Screenshot {
public:
    // `rgba` holds width x height pixels, rows from the top down. Creates missing folders;
    // false with the reason when the file cannot be written.
    static bool writePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<uint8_t>& rgba, std::string* error = nullptr);
    // "screenshot-0001.png", ... : the first name in `dir` that is not taken yet, from `counter` on.
    static std::filesystem::path nextFreeName(const std::filesystem::path& dir, int& counter);
};

}  // namespace engine::sdl
