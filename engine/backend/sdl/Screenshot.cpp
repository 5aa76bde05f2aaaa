/*
 * Encodes RGBA pixels as PNG with stb_image_write and finds unused numbered file names.
 */
#include "engine/backend/sdl/Screenshot.h"

#include <stb/stb_image_write.h>

#include <cstdio>

namespace engine::sdl {

bool Screenshot::writePng(const std::filesystem::path& path, int width, int height,
                          const std::vector<uint8_t>& rgba, std::string* error) {
    // Widening to size_t before multiplying keeps a large frame from overflowing int. A longer
    // buffer is accepted.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "no pixels to write to " + path.string();
        return false;
    }
    std::error_code ec;
    // The error code is not checked here: if the folder cannot be made, the write below fails and
    // reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::filesystem::path Screenshot::nextFreeName(const std::filesystem::path& dir, int& counter) {
    for (;; ++counter) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%04d.png", counter);
        std::filesystem::path candidate = dir / name;
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) {
            // Steps past the returned name, so a second request made before the file exists gets
            // another one.
            ++counter;
            return candidate;
        }
    }
}

}  // namespace engine::sdl
