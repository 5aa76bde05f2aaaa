// Text layout with the system's DejaVu Sans: UTF-8, lines, alignment, wrapping and anchors.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/TextLayout.h"

namespace backendtest {
namespace {

using namespace engine;
using namespace engine::gl;

// Loads the system font afresh for each test. A machine without the font skips the test, while a
// font that is found but does not load fails it, with the loader's reason.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::path path = FontAtlas::findSystemFont();
        if (path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        std::string why;
        ASSERT_TRUE(font.load(path, &why)) << why;
    }

    TextBlock lay(std::string_view text, TextStyle style = {}) {
        TextBlock block;
        TextLayout::layout(font, text, style, block);
        return block;
    }

    // Leftmost quad edge, so it measures the ink. A block without quads gives the 1e9 start value.
    static float left(const TextBlock& b) {
        float v = 1e9f;
        for (const GlyphQuad& q : b.quads) v = std::min(v, q.min.x);
        return v;
    }
    static float right(const TextBlock& b) {
        float v = -1e9f;
        for (const GlyphQuad& q : b.quads) v = std::max(v, q.max.x);
        return v;
    }

    FontAtlas font;
};

TEST(Utf8Test, DecodesCodePointsAndReplacesMalformedBytes) {
    struct Case {
        const char* bytes;
        std::u32string expected;
    };
    // Each byte that cannot be part of a valid sequence gives its own U+FFFD: the cut-off E2 88
    // gives two, and ED A0 80, an encoded surrogate, gives three. Literals are split after an
    // escape because a following hex digit such as b or 5 would be read as part of it.
    const Case cases[] = {
        {"a\xc3\xb7"
         "b",
         U"a\u00f7b"},
        {"\xe2\x88\x92"
         "5",
         U"\u22125"},
        {"\xf0\x9f\x99\x82", U"\U0001F642"},
        {"\xff"
         "x",
         U"\ufffdx"},
        {"\xe2\x88", U"\ufffd\ufffd"},
        {"\xc0\xaf", U"\ufffd\ufffd"},
        {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout::decodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST_F(TextLayoutTest, TheFontHasTheDivisionSignAndBakesItsGlyph) {
    EXPECT_TRUE(font.hasGlyph(U'\u00f7'));
    const Glyph* g = font.glyph(U'\u00f7');
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->width, 0);
    EXPECT_GT(g->advance, 0.f);
    // The distance field crosses the edge value inside the glyph's cell.
    int inside = 0;
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x)
            inside += font.pixels()[size_t(g->atlasY + y) * FontAtlas::kWidth + size_t(g->atlasX + x)] > 128;
    EXPECT_GT(inside, 10);
    EXPECT_LT(inside, g->width * g->height / 2);
    // The row range is empty when first equals last. Baking the glyph marks rows, and the first
    // take hands them over and clears them, so the second must come back empty.
    int first = 0, last = 0;
    font.takeDirtyRows(first, last);
    EXPECT_LT(first, last);
    font.takeDirtyRows(first, last);
    EXPECT_EQ(first, last) << "reported once";
}

TEST_F(TextLayoutTest, LinesScaleWithTheLineHeightAndStackDownwards) {
    TextStyle small;
    small.lineHeight = 10.f;
    TextStyle big = small;
    big.lineHeight = 30.f;
    TextBlock a = lay("12 \xc3\xb7 4", small), b = lay("12 \xc3\xb7 4", big);
    ASSERT_EQ(a.quads.size(), 4u) << "spaces have no quad";
    EXPECT_NEAR(b.width, a.width * 3.f, 0.01f);
    EXPECT_EQ(a.lineCount, 1);
    EXPECT_FLOAT_EQ(a.height, 10.f);
    // Y grows upwards with the block's top at 0, so a line of height 10 lies between 0 and -10,
    // with one unit of tolerance.
    for (const GlyphQuad& q : a.quads) {
        EXPECT_LE(q.max.y, 0.f + 1.f);
        EXPECT_GE(q.min.y, -10.f - 1.f);
    }

    TextBlock two = lay("AB\nCD", small);
    EXPECT_EQ(two.lineCount, 2);
    // Two lines of 10 plus one gap. The font's gap is multiplied by line height over ascent minus
    // descent, which turns font units into layout units.
    EXPECT_FLOAT_EQ(two.height, 20.f + font.lineGap() * 10.f / (font.ascent() - font.descent()));
    ASSERT_EQ(two.quads.size(), 4u);
    EXPECT_LT(two.quads[2].max.y, two.quads[0].min.y) << "the second line is below the first";
    EXPECT_NEAR(two.quads[2].min.x, two.quads[0].min.x, 1.f) << "left aligned";
}

TEST_F(TextLayoutTest, AlignsLinesInTheBoxAndWrapsAtSpaces) {
    TextStyle style;
    style.lineHeight = 20.f;
    style.boxWidth = 400.f;
    // The second value is the share of the free space left of the ink: ink 60 wide in the 400 box
    // leaves 340, so the left edge is expected near 0, 170 or 340.
    for (auto [alignment, expectedLeft] :
         {std::pair{TextAlignment::Left, 0.f}, {TextAlignment::Center, 0.5f}, {TextAlignment::Right, 1.f}}) {
        style.alignment = alignment;
        TextBlock b = lay("Fight", style);
        float inkWidth = right(b) - left(b);
        float slack = 400.f - inkWidth;
        EXPECT_NEAR(left(b), slack * expectedLeft, 4.f) << int(alignment);
    }

    style.alignment = TextAlignment::Left;
    style.boxWidth = 150.f;
    style.isWrapping = true;
    TextBlock wrapped = lay("one two three four five", style);
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(right(wrapped), 150.f + 0.5f);
    TextBlock unbroken = lay("Supercalifragilistic", style);
    EXPECT_EQ(unbroken.lineCount, 1) << "a word longer than the box stays whole";
    EXPECT_GT(right(unbroken), 150.f);
}

TEST(TextAnchorTest, PlacesTheBlockInItsBox) {
    struct Case {
        TextAnchor anchor;
        float top;
        TextAlignment horizontal;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 100.f, TextAlignment::Left},
        {TextAnchor::MiddleCenter, 60.f, TextAlignment::Center},
        {TextAnchor::LowerRight, 20.f, TextAlignment::Right},
    };
    // With a box 100 high and a block 20 high, the top is 100 when anchored up, 50 + 10 = 60 in
    // the middle, and 20 at the bottom, where the block rests on the box's floor.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(TextLayout::blockTop(c.anchor, 100.f, 20.f), c.top);
        EXPECT_EQ(TextLayout::horizontalPart(c.anchor), c.horizontal);
    }
}

}  // namespace
}  // namespace backendtest
