/*
 * Turns UTF-8 text into positioned, textured glyph quads. The text is decoded to code points, then
 * one pass places glyphs in unscaled font units and splits them into lines at newlines and, when
 * wrapping, at spaces. A second pass scales the result to local units, aligns each line and emits
 * the quads. The intermediate lists live in the caller's TextBlock, so they keep their capacity
 * between calls. The anchor helpers stand apart and hold no state.
 */
#include "engine/backend/gl/TextLayout.h"

#include <algorithm>

namespace engine::gl {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

std::u32string TextLayout::decodeUtf8(std::string_view text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

void TextLayout::decodeUtf8(std::string_view text, std::u32string& out) {
    // Smallest code point allowed for each count of continuation bytes. A lower result is an
    // overlong form: C0 80 decodes to 0, below 0x80, and is rejected.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    out.clear();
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
        size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one to three continuation
        // bytes. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
        char32_t cp = c & (0x3F >> extra);
        // Checks that the last continuation byte exists before the loop reads it.
        bool isValid = extra > 0 && i + extra < text.size();
        for (size_t k = 1; isValid && k <= extra; ++k) {
            unsigned char next = byte(i + k);
            isValid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        isValid = isValid && cp >= kMinimum[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(isValid ? cp : kReplacement);
        // A malformed sequence skips only its first byte, so decoding picks up again at the next
        // one: a text ending in the cut-off E2 82 gives two U+FFFD.
        i += isValid ? extra + 1 : 1;
    }
}

void TextLayout::layout(FontAtlas& font, std::string_view text, const TextStyle& style, TextBlock& out) {
    out.quads.clear();
    out.width = out.height = 0.f;
    out.lineCount = 0;
    if (!font.isLoaded()) return;

    const float box = font.ascent() - font.descent();
    const float k = style.lineHeight / box;
    // The limit is divided by the scale so the loop can compare it with unscaled pens; 0 turns
    // wrapping off.
    const float wrapAt = style.isWrapping && style.boxWidth > 0.f ? style.boxWidth / k : 0.f;

    // The glyphs of all lines in one list; each line starts at its `first` glyph.
    std::vector<TextBlock::PlacedGlyph>& placed = out.placed;
    std::vector<TextBlock::LineSpan>& lines = out.lines;
    placed.clear();
    // There is one line from the start, so lines.back() is valid and empty text still has the
    // height of one line.
    lines.assign(1, {0, 0.f});
    const Glyph* previous = nullptr;
    // Where the current line may break: the glyph count and pen before the last space.
    size_t breakCount = 0;
    float breakWidth = 0.f;
    // Glyph count just after the last space, relative to the line's first glyph; 0 means the line
    // has no place to break.
    size_t resumeAt = 0;
    float pen = 0.f;
    decodeUtf8(text, out.codepoints);
    for (char32_t cp : out.codepoints) {
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            lines.back().width = pen;
            lines.push_back({placed.size(), 0.f});
            pen = 0.f;
            previous = nullptr;
            breakCount = resumeAt = 0;
            continue;
        }
        if (cp == U'\t') cp = U' ';
        const Glyph* g = font.glyph(cp);
        if (previous) pen += font.kerning(*previous, *g);
        const size_t first = lines.back().first;
        if (cp == U' ') {
            breakCount = placed.size() - first;
            breakWidth = pen;
            placed.push_back({g, pen});
            resumeAt = placed.size() - first;
            pen += g->advance;
            previous = g;
            continue;
        }
        if (wrapAt > 0.f && pen + g->right > wrapAt && resumeAt > 0) {
            // Move the word after the last space to a new line: drop the break's spaces and
            // shift the word to the new line's start.
            const TextBlock::PlacedGlyph& last = placed[first + resumeAt - 1];
            // The pen just after the space. With a space at 50 that advances 5, word glyphs at 55
            // and 62 move to 0 and 7.
            float shift = last.x + last.glyph->advance;
            for (size_t j = first + resumeAt; j < placed.size(); ++j) placed[j].x -= shift;
            // Erasing closes the gap, so the word's first glyph lands at index first + breakCount,
            // where the new line starts.
            placed.erase(placed.begin() + std::ptrdiff_t(first + breakCount),
                         placed.begin() + std::ptrdiff_t(first + resumeAt));
            lines.back().width = breakWidth;
            pen -= shift;
            lines.push_back({first + breakCount, 0.f});
            breakCount = resumeAt = 0;
        }
        placed.push_back({g, pen});
        pen += g->advance;
        previous = g;
    }
    lines.back().width = pen;

    float widest = 0.f;
    for (const TextBlock::LineSpan& line : lines) widest = std::max(widest, line.width * k);
    const float span = style.boxWidth > 0.f ? style.boxWidth : widest;
    const float advance = (box + font.lineGap()) * k * style.lineSpacing;
    const float atlasW = float(FontAtlas::kWidth);
    const float atlasH = float(font.height());
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t end = i + 1 < lines.size() ? lines[i + 1].first : placed.size();
        float lineWidth = lines[i].width * k;
        float x0 = style.alignment == TextAlignment::Left     ? 0.f
                   : style.alignment == TextAlignment::Center ? (span - lineWidth) * 0.5f
                                                              : span - lineWidth;
        // With y up and the first box's top at 0, the first baseline lies one ascent below 0.
        float baseline = -font.ascent() * k - advance * float(i);
        for (size_t j = lines[i].first; j < end; ++j) {
            const TextBlock::PlacedGlyph& p = placed[j];
            const Glyph& g = *p.glyph;
            if (g.width == 0) continue;
            GlyphQuad q;
            q.min = {x0 + (p.x + g.left) * k, baseline + g.bottom * k};
            q.max = {x0 + (p.x + g.right) * k, baseline + g.top * k};
            // The quad's min is its bottom edge, and atlas rows grow downwards, so the bottom
            // takes the larger v.
            q.uvMin = {float(g.atlasX) / atlasW, float(g.atlasY + g.height) / atlasH};
            q.uvMax = {float(g.atlasX + g.width) / atlasW, float(g.atlasY) / atlasH};
            out.quads.push_back(q);
        }
    }
    out.width = span;
    out.lineCount = int(lines.size());
    out.height = box * k + advance * float(lines.size() - 1);
}

float TextLayout::blockTop(TextAnchor anchor, float boxHeight, float blockHeight) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return boxHeight;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            // Leaves equal space above and below: a block of 4 in a box of 10 starts at 7 and ends
            // at 3.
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

}  // namespace engine::gl
