/*
 * Loads a TrueType font through stb_truetype and bakes its glyphs on demand into one growing
 * image. A lookup that misses the cache renders the distance field, finds room for it on a shelf,
 * copies it in and widens the range of changed rows, which the caller later collects. Glyph
 * lookups and kerning need a successful load first and give null or zero without one.
 */
#include "engine/backend/gl/FontAtlas.h"

#include "engine/core/Log.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine::gl {

namespace {
// The height starts at 256 and doubles, so it reaches this limit after four steps.
constexpr int kMaxHeight = 4096;
// One blank pixel between neighbours keeps a filtered lookup at one glyph's border from picking up
// the next.
constexpr int kGap = 1;
constexpr unsigned char kOnEdge = 128;
// The field drops by 128 / 5 = 25.6 per pixel and so reaches zero right at the edge of the
// padding.
constexpr float kDistanceScale = float(kOnEdge) / float(FontAtlas::kPadding);
}  // namespace

// `info` keeps a pointer into `bytes`, so the bytes must stay unchanged for as long as the font is
// in use.
struct FontAtlas::FontData {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

FontAtlas::FontAtlas() {
    image.assign(size_t(kWidth) * size_t(atlasHeight), 0);
}
// Defined here, where FontData is complete, as the unique_ptr needs for deleting it.
FontAtlas::~FontAtlas() = default;

std::filesystem::path FontAtlas::findSystemFont() {
    namespace fs = std::filesystem;
    const char* name = "DejaVuSans.ttf";
    std::vector<fs::path> roots = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                   "/usr/share/fonts/dejavu", "/usr/share/fonts"};
    // The usual folders are tried directly before the slower recursive search. The error codes
    // make a missing folder a miss instead of an exception.
    for (const fs::path& dir : roots) {
        std::error_code ec;
        if (fs::is_regular_file(dir / name, ec)) return dir / name;
    }
    std::vector<fs::path> trees = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        trees.push_back(fs::path(home) / ".local/share/fonts");
        trees.push_back(fs::path(home) / ".fonts");
    }
    for (const fs::path& tree : trees) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(tree, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == name) return it->path();
        }
    }
    return {};
}

void FontAtlas::loadForWindow(const std::filesystem::path& configured, const std::string& missingMessage) {
    // A configured font that fails to load is reported, not replaced by the system's.
    const std::filesystem::path path = configured.empty() ? findSystemFont() : configured;
    std::string why;
    if (path.empty()) {
        Log::error(missingMessage);
    } else if (!load(path, &why)) {
        Log::error("Text is not drawn: " + why);
    }
}

// The new font is built aside and takes over only after every check, so a failed load leaves the
// earlier one in place.
bool FontAtlas::load(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read the font " + path.string());
    auto data = std::make_unique<FontData>();
    data->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(data->bytes.data(), 0);
    if (data->bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&data->info, data->bytes.data(), offset))
        return fail(path.string() + " is not a TrueType font");

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&data->info, &ascent, &descent, &gap);
    scale = stbtt_ScaleForPixelHeight(&data->info, kBakeHeight);
    ascentPx = float(ascent) * scale;
    descentPx = float(descent) * scale;
    lineGapPx = float(gap) * scale;
    font = std::move(data);
    // Cached glyphs hold indices and metrics of the previous font. Clearing them also invalidates
    // pointers that glyph() handed out.
    glyphs.clear();
    return true;
}

bool FontAtlas::hasGlyph(char32_t codePoint) const {
    // Index 0 is the font's missing-glyph box.
    return font && stbtt_FindGlyphIndex(&font->info, int(codePoint)) != 0;
}

float FontAtlas::kerning(const Glyph& a, const Glyph& b) const {
    if (!font) return 0.f;
    return float(stbtt_GetGlyphKernAdvance(&font->info, a.fontIndex, b.fontIndex)) * scale;
}

const Glyph* FontAtlas::glyph(char32_t codePoint) {
    if (!font) return nullptr;
    auto it = glyphs.find(codePoint);
    if (it != glyphs.end()) return &it->second;

    Glyph g;
    g.fontIndex = stbtt_FindGlyphIndex(&font->info, int(codePoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, g.fontIndex, &advance, &bearing);
    g.advance = float(advance) * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&font->info, scale, g.fontIndex, kPadding, kOnEdge, kDistanceScale,
                                           &w, &h, &xoff, &yoff);
    // Blank glyphs such as a space, and ones the atlas has no room for, skip this block. They are
    // still cached, with their advance and a width of zero.
    if (sdf && w > 0 && h > 0 && place(w, h, g.atlasX, g.atlasY)) {
        // place() may have reallocated the image, so the address is taken only now.
        for (int row = 0; row < h; ++row)
            std::memcpy(&image[size_t(g.atlasY + row) * kWidth + size_t(g.atlasX)],
                        sdf + size_t(row) * size_t(w), size_t(w));
        g.width = w;
        g.height = h;
        g.left = float(xoff);
        g.right = float(xoff + w);
        // stb measures y downwards from the baseline: an offset of -30 with height 40 gives a top
        // of 30 and a bottom of -10.
        g.top = float(-yoff);
        g.bottom = float(-(yoff + h));
        // Equal bounds mean no changes yet. Otherwise the range grows to cover both: rows 10 to 50
        // and 100 to 120 become 10 to 120.
        if (dirtyFirst == dirtyLast) {
            dirtyFirst = g.atlasY;
            dirtyLast = g.atlasY + h;
        } else {
            dirtyFirst = std::min(dirtyFirst, g.atlasY);
            dirtyLast = std::max(dirtyLast, g.atlasY + h);
        }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return &glyphs.emplace(codePoint, g).first->second;
}

// Fills shelves from left to right and opens a new one below the tallest glyph when a row is full.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    if (w + kGap > kWidth) return false;
    if (shelfX + w + kGap > kWidth) {
        shelfY += shelfHeight + kGap;
        shelfX = 0;
        shelfHeight = 0;
    }
    while (shelfY + h + kGap > atlasHeight) {
        if (atlasHeight * 2 > kMaxHeight) return false;
        atlasHeight *= 2;
        // The width is fixed, so growing only adds rows at the end and placed glyphs keep their
        // positions.
        image.resize(size_t(kWidth) * size_t(atlasHeight), 0);
        ++imageGeneration;
    }
    x = shelfX;
    y = shelfY;
    shelfX += w + kGap;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

void FontAtlas::takeDirtyRows(int& first, int& last) {
    first = dirtyFirst;
    last = dirtyLast;
    dirtyFirst = dirtyLast = 0;
}

}  // namespace engine::gl
