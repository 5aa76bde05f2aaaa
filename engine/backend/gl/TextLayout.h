// TextLayout: lays a UTF-8 string out in lines of glyph quads with a FontAtlas, in local
// units with y up. The first line's box (ascent to descent) starts at y = 0 and lines go
// down; lines are aligned within [0, boxWidth], or within the widest line when boxWidth is 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/gl/FontAtlas.h"
#include "engine/math/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine::gl {

struct GlyphQuad {
    Vec2 min{0.f};
    Vec2 max{0.f};
    // Texture coordinates of the corners at min and max (v grows down the atlas).
    Vec2 uvMin{0.f};
    Vec2 uvMax{0.f};
};

struct TextStyle {
    // Height of a line's box, in local units.
    float lineHeight = 1.f;
    // Distance between baselines, in line heights.
    float lineSpacing = 1.f;
    TextAlignment alignment = TextAlignment::Left;
    float boxWidth = 0.f;
    // Breaks lines at spaces so that they fit in boxWidth (a word longer than that stays whole).
    bool isWrapping = false;
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    // From the left of the widest line (or 0 with a box) and the top of the first line box.
    float width = 0.f;
    float height = 0.f;
    int lineCount = 0;

    // Working storage of layout(), kept so that laying a label out again allocates nothing.
    struct PlacedGlyph {
        const Glyph* glyph;
        float x;
    };
    struct LineSpan {
        size_t first;
        float width;
    };
    std::u32string codepoints;
    std::vector<PlacedGlyph> placed;
    std::vector<LineSpan> lines;
};

class TextLayout {
public:
    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string decodeUtf8(std::string_view text);
    // The same into `out`, reusing its storage.
    static void decodeUtf8(std::string_view text, std::u32string& out);

    // Lays `text` out with `font`, baking glyphs it has not baked yet.
    static void layout(FontAtlas& font, std::string_view text, const TextStyle& style, TextBlock& out);

    // Where a block of `blockHeight` starts (the top of its first line) inside a box of
    // `boxHeight` with its bottom at y = 0, for the vertical part of `anchor`.
    static float blockTop(TextAnchor anchor, float boxHeight, float blockHeight);
    static TextAlignment horizontalPart(TextAnchor anchor);
};

}  // namespace engine::gl
