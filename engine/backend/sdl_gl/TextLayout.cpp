/*
 * Lays out a UTF-8 text as textured quads, one for each glyph that has pixels. The text is decoded
 * to code points, one pass places them on lines and wraps at spaces, and a second pass aligns the
 * lines and writes the quads. The first pass works in the font's units and the second multiplies
 * by the scale k, so the two must not be mixed. The block's top is y = 0 and y grows upwards, so
 * baselines are negative. Two helpers split a text anchor into its vertical place and its
 * horizontal alignment.
 */
#include "engine/backend/sdl_gl/TextLayout.h"

#include <algorithm>

namespace engine::sdl_gl {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// The glyph pointer is borrowed from the atlas and read again in the final pass, so it has to stay
// valid through the later font.glyph() calls. x is in font units from the line's start.
struct PlacedGlyph {
    const Glyph* glyph;
    float x;
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.f;
};
}  // namespace

// A malformed sequence gives one U+FFFD for its first byte, and decoding resumes at the very next
// byte. The result thus never has more code points than the text has bytes, which is what
// reserve() counts on.
std::u32string TextLayout::decodeUtf8(std::string_view text) {
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char c = byte(i);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits tell how many continuation bytes follow; 0 marks a stray
        // continuation or illegal lead byte. The mask then keeps the payload bits: E2 82 AC has
        // extra = 2, starts with 2, and grows to 0x82 and then 0x20AC.
        size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        char32_t cp = c & (0x3F >> extra);
        bool isValid = extra > 0 && i + extra < text.size();
        for (size_t k = 1; isValid && k <= extra; ++k) {
            unsigned char next = byte(i + k);
            isValid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Refuses overlong forms (C0 80 would decode to 0, below the minimum 0x80), surrogates and
        // values past the Unicode range.
        isValid = isValid && cp >= kMinimum[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(isValid ? cp : kReplacement);
        i += isValid ? extra + 1 : 1;
    }
    return out;
}

// An unloaded font leaves an empty block with no lines, while an empty text with a loaded font
// still counts as one line of style.lineHeight.
void TextLayout::layout(FontAtlas& font, std::string_view text, const TextStyle& style, TextBlock& out) {
    out.quads.clear();
    out.width = out.height = 0.f;
    out.lineCount = 0;
    if (!font.isLoaded()) return;

    const float box = font.ascent() - font.descent();
    const float k = style.lineHeight / box;
    // The box width is brought into font units: with box 40 and lineHeight 20, k is 0.5 and a
    // boxWidth of 100 wraps at 200. Zero means no wrapping.
    const float wrapAt = style.isWrapping && style.boxWidth > 0.f ? style.boxWidth / k : 0.f;

    std::vector<Line> lines(1);
    const Glyph* previous = nullptr;
    // Where the current line may break: the glyph count and pen before the last space.
    size_t breakCount = 0;
    float breakWidth = 0.f;
    // Index of the first glyph after the last space; 0 means this line has no space to break at.
    size_t resumeAt = 0;
    float pen = 0.f;
    for (char32_t cp : decodeUtf8(text)) {
        // Dropped so that "\r\n" makes one line break.
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            lines.back().width = pen;
            lines.emplace_back();
            pen = 0.f;
            previous = nullptr;
            breakCount = resumeAt = 0;
            continue;
        }
        if (cp == U'\t') cp = U' ';
        const Glyph* g = font.glyph(cp);
        if (previous) pen += font.kerning(*previous, *g);
        Line& line = lines.back();
        // A space never wraps by itself, so trailing spaces may run past the box.
        if (cp == U' ') {
            breakCount = line.glyphs.size();
            breakWidth = pen;
            line.glyphs.push_back({g, pen});
            resumeAt = line.glyphs.size();
            pen += g->advance;
            previous = g;
            continue;
        }
        // Tests the glyph's right edge, not its advance, so the spacing after a line's last glyph
        // cannot force a wrap. A word with no space before it on the line overflows instead of
        // being split.
        if (wrapAt > 0.f && pen + g->right > wrapAt && resumeAt > 0) {
            // Move the word after the last space to a new line.
            Line next;
            // With the space at 50 and an advance of 10, shift is 60: glyphs at 60 and 75 move to
            // 0 and 15, and a pen at 90 becomes 30.
            float shift = line.glyphs[resumeAt - 1].x + line.glyphs[resumeAt - 1].glyph->advance;
            for (size_t j = resumeAt; j < line.glyphs.size(); ++j)
                next.glyphs.push_back({line.glyphs[j].glyph, line.glyphs[j].x - shift});
            line.glyphs.resize(breakCount);
            line.width = breakWidth;
            pen -= shift;
            // This may reallocate lines and leave the reference `line` dangling, hence
            // lines.back() below.
            lines.push_back(std::move(next));
            breakCount = resumeAt = 0;
        }
        lines.back().glyphs.push_back({g, pen});
        pen += g->advance;
        previous = g;
    }
    lines.back().width = pen;

    float widest = 0.f;
    for (const Line& line : lines) widest = std::max(widest, line.width * k);
    // Without a box the widest line serves as the box, so centring and right alignment still work
    // between the lines.
    const float span = style.boxWidth > 0.f ? style.boxWidth : widest;
    const float advance = (box + font.lineGap()) * k * style.lineSpacing;
    const float atlasW = float(FontAtlas::kWidth);
    const float atlasH = float(font.height());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float lineWidth = line.width * k;
        float x0 = style.alignment == TextAlignment::Left     ? 0.f
                   : style.alignment == TextAlignment::Center ? (span - lineWidth) * 0.5f
                                                              : span - lineWidth;
        float baseline = -font.ascent() * k - advance * float(i);
        for (const PlacedGlyph& p : line.glyphs) {
            const Glyph& g = *p.glyph;
            // Spaces and other glyphs without pixels have already moved the pen and need no quad.
            if (g.width == 0) continue;
            GlyphQuad q;
            q.min = {x0 + (p.x + g.left) * k, baseline + g.bottom * k};
            q.max = {x0 + (p.x + g.right) * k, baseline + g.top * k};
            // Atlas rows count downwards while y grows upwards, so the quad's lower edge takes the
            // larger v.
            q.uvMin = {float(g.atlasX) / atlasW, float(g.atlasY + g.height) / atlasH};
            q.uvMax = {float(g.atlasX + g.width) / atlasW, float(g.atlasY) / atlasH};
            out.quads.push_back(q);
        }
    }
    out.width = span;
    out.lineCount = int(lines.size());
    out.height = box * k + advance * float(lines.size() - 1);
}

// Height of the block's top above the box's bottom: a block of 40 in a box of 100 gives 100, 70 or
// 40 for upper, middle and lower.
float TextLayout::blockTop(TextAnchor anchor, float boxHeight, float blockHeight) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return boxHeight;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return (boxHeight + blockHeight) * 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return blockHeight;
    }
    return boxHeight;
}

TextAlignment TextLayout::horizontalPart(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlignment::Left;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return TextAlignment::Center;
        default:
            return TextAlignment::Right;
    }
}

}  // namespace engine::sdl_gl
