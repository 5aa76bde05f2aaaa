// FontAtlas: a TrueType font (DejaVu Sans by default) and the glyphs baked from it so far,
// as signed distance fields in one single-channel atlas image, so that text stays sharp and
// anti-aliased at every size. Glyphs are baked on first use; the renderer uploads the rows
// that changed. No GL here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct Glyph {
    // In bake pixels: the pen advance and the quad around the pen on the baseline, y up.
    float advance = 0.f;
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
    // The glyph's rectangle in the atlas image, rows top-down; zero width: nothing to draw.
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    int fontIndex = 0;
};

class FontAtlas {
public:
    // Height of the ascent-to-descent box that glyphs are baked at, in pixels.
    static constexpr float kBakeHeight = 40.f;
    // Distance-field margin around each glyph, in bake pixels.
    static constexpr int kPadding = 5;
    static constexpr int kWidth = 1024;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // DejaVu Sans from the usual font folders, or an empty path when it is not installed.
    static std::filesystem::path findSystemFont();

    // False (with the reason) when the file cannot be read or is not a TrueType font.
    bool load(const std::filesystem::path& path, std::string* error = nullptr);
    bool isLoaded() const { return font != nullptr; }

    // A window's font: `configured`, else the system's DejaVu Sans. A missing or bad font only
    // costs the text, so it is logged (`missingMessage` when none is found) and play goes on.
    void loadForWindow(const std::filesystem::path& configured, const std::string& missingMessage);

    // The glyph of a code point, baked now if it is new; the font's missing-glyph box for
    // code points it lacks. Null only when no font is loaded.
    const Glyph* glyph(char32_t codePoint);
    bool hasGlyph(char32_t codePoint) const;
    // Extra advance between two glyphs, in bake pixels.
    float kerning(const Glyph& a, const Glyph& b) const;

    // Font metrics in bake pixels: ascent above the baseline, descent below it (negative).
    float ascent() const { return ascentPx; }
    float descent() const { return descentPx; }
    float lineGap() const { return lineGapPx; }

    int height() const { return atlasHeight; }
    const std::vector<uint8_t>& pixels() const { return image; }
    // Rises when the image is reallocated (it grew), so the whole texture is replaced.
    int generation() const { return imageGeneration; }
    // Rows changed since the last call, as [first, last); first == last when none.
    void takeDirtyRows(int& first, int& last);

private:
    struct FontData;
    bool place(int w, int h, int& x, int& y);

    std::unique_ptr<FontData> font;
    float scale = 1.f;
    float ascentPx = 0.f, descentPx = 0.f, lineGapPx = 0.f;
    std::unordered_map<char32_t, Glyph> glyphs;

    std::vector<uint8_t> image;
    int atlasHeight = 256;
    int imageGeneration = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int dirtyFirst = 0, dirtyLast = 0;
};

}  // namespace engine::gl
