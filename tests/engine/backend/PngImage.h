// PngImage: a decoded PNG for checking screenshots, pixels addressed from the top-left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace backendtest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    // Whether every channel is within `tolerance` of the colour's (given in 0..1).
    bool near(float cr, float cg, float cb, int tolerance = 6) const;
};

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // Empty (width 0) when the file cannot be read.
    static PngImage load(const std::filesystem::path& path);
    Rgba at(int x, int y) const;
    // At a screen point with the origin bottom-left, as the engine's screen coordinates are.
    Rgba atScreen(float x, float y) const;
    int distinctColors() const;
};

}  // namespace backendtest
