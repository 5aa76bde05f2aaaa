/*
 * Decodes a PNG into tightly packed RGBA bytes, top row first, and answers colour questions about
 * it for screenshot checks. Screen points are flipped to image rows and then use the same clamped
 * lookup as image points.
 */
#include "tests/engine/backend/PngImage.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace backendtest {

bool Rgba::near(float cr, float cg, float cb, int tolerance) const {
    // The expected channel is rounded to 0..255 first, so a tolerance of 0 demands the exact byte.
    auto close = [&](int v, float c) { return std::abs(v - int(std::lround(c * 255.f))) <= tolerance; };
    return close(r, cr) && close(g, cg) && close(b, cb);
}

PngImage PngImage::load(const std::filesystem::path& path) {
    PngImage image;
    int channels = 0;
    // Asking for 4 channels gives every file the same layout, whatever it stores.
    stbi_uc* data = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    image.pixels.assign(data, data + size_t(image.width) * size_t(image.height) * 4);
    stbi_image_free(data);
    return image;
}

Rgba PngImage::at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Rgba PngImage::atScreen(float x, float y) const {
    // In an image 2 rows high, screen y = 0 is row 1.
    return at(int(std::floor(x)), height - 1 - int(std::floor(y)));
}

int PngImage::distinctColors() const {
    std::unordered_set<uint32_t> colors;
    // Alpha is left out of the key, so pixels differing only in alpha count once.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        colors.insert(uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2]);
    return int(colors.size());
}

}  // namespace backendtest
