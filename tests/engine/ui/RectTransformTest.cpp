/*
 * Checks where anchored rectangles end up on the screen, for several resolutions and after moves,
 * scaling and reparenting. A shared table pairs builders of typical layouts with the corners they
 * should have in canvas units; the tests build from it, change the screen or the Transform, and
 * compare world corners in pixels. Expected values are worked out by hand from a reference canvas
 * of 1080 by 1920, where one unit is one pixel. Tests that set no resolution rely on the fixture
 * starting at that size.
 */
#include <functional>
#include <string>

#include "engine/platform/Screen.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using uitest::makeCanvas;
using uitest::makeElement;

namespace {

class RectTransformTest : public testsupport::EngineTest {};

// The corners run from the lower left through the upper left and upper right to the lower right,
// so two opposite points determine all four. This holds for unrotated rectangles.
void expectCorners(const RectTransform* r, Vec2 lowerLeft, Vec2 upperRight, float eps = 1e-3f) {
    auto c = r->worldCorners();
    EXPECT_NEAR(c[0].x, lowerLeft.x, eps);
    EXPECT_NEAR(c[0].y, lowerLeft.y, eps);
    EXPECT_NEAR(c[1].x, lowerLeft.x, eps);
    EXPECT_NEAR(c[1].y, upperRight.y, eps);
    EXPECT_NEAR(c[2].x, upperRight.x, eps);
    EXPECT_NEAR(c[2].y, upperRight.y, eps);
    EXPECT_NEAR(c[3].x, upperRight.x, eps);
    EXPECT_NEAR(c[3].y, lowerLeft.y, eps);
}

struct Layout {
    std::string name;
    // Builds the element under the given canvas Transform and returns the rectangle to be
    // measured, which may be a child of what it creates.
    std::function<RectTransform*(Transform* canvas)> build;
    // Expected corners in canvas units, given the canvas height (its width is always 1080).
    std::function<std::pair<Vec2, Vec2>(float height)> corners;
};

const std::vector<Layout>& layouts() {
    // Other tests pick entries by index: 0 is the top right, 1 the bottom centre and 2 the top
    // bar. Add new layouts at the end, or those tests will measure something else.
    static const std::vector<Layout> list = {
        {"top right",
         [](Transform* c) {
             // The anchor is the canvas corner (1080, h). The offset puts the pivot, the element's
             // own upper-right corner, at (1060, h - 30), and the size extends left and down to
             // (860, h - 130).
             return makeElement("TR", c, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
         },
         [](float h) {
             return std::pair{Vec2(860, h - 130), Vec2(1060, h - 30)};
         }},
        {"bottom centre",
         [](Transform* c) {
             // The anchor is at x = 540 and the pivot is the middle of the bottom edge, so a width
             // of 400 reaches from 340 to 740.
             return makeElement("BC", c, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {400, 120});
         },
         [](float) {
             return std::pair{Vec2(340, 50), Vec2(740, 170)};
         }},
        {"top bar stretched across",
         [](Transform* c) {
             // Between spread anchors the size delta is added to the parent's width: 1080 - 40 =
             // 1040, centred, which leaves 20 units on either side. The height has a single
             // anchor, so 150 is the actual height.
             return makeElement("Bar", c, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 150});
         },
         [](float h) {
             return std::pair{Vec2(20, h - 150), Vec2(1060, h)};
         }},
        {"centred",
         [](Transform* c) {
             return makeElement("Mid", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
         },
         [](float h) {
             return std::pair{Vec2(390, h / 2 - 150), Vec2(690, h / 2 + 150)};
         }},
        {"stretched with offsets",
         [](Transform* c) {
             RectTransform* r = makeElement("Fill", c, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
             // The offsets are measured from the anchors to the matching corners, so the negative
             // maximum pulls the upper-right corner inwards to (1050, h - 40).
             r->setOffsetMin({10, 20});
             r->setOffsetMax({-30, -40});
             return r;
         },
         [](float h) {
             return std::pair{Vec2(10, 20), Vec2(1050, h - 40)};
         }},
        {"child of a top-right panel",
         [](Transform* c) {
             RectTransform* panel = makeElement("TR", c, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
             // Measured from the panel's lower-left corner (860, h - 130), so the child starts at
             // (870, h - 120).
             return makeElement("Child", panel->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
         },
         [](float h) {
             return std::pair{Vec2(870, h - 120), Vec2(920, h - 70)};
         }},
    };
    return list;
}

TEST_F(RectTransformTest, WorldCornersOfAnchoredRectanglesAreScreenPixels) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{540, 960}}) {
        Screen::setResolution(w, h);
        // Dividing by the width alone is right because none of these screens is wider in
        // proportion than 1080 by 1920. At 540 by 960 the scale is 0.5, the canvas is still 1080
        // by 1920 units, and the top-right element spans pixels (430, 895) to (530, 945).
        float scale = float(w) / 1080.f;
        Canvas* canvas = makeCanvas("Canvas");
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), scale);
        Rect canvasRect = canvas->rectTransform()->rect();
        EXPECT_FLOAT_EQ(canvasRect.width, 1080.f);
        EXPECT_FLOAT_EQ(canvasRect.height, float(h) / scale);
        for (const Layout& layout : layouts()) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << layout.name);
            RectTransform* r = layout.build(canvas->transform());
            auto [lowerLeft, upperRight] = layout.corners(float(h) / scale);
            expectCorners(r, lowerLeft * scale, upperRight * scale);
        }
        // Removed at once so that no canvas of this size is left when the next resolution is set.
        Object::destroyImmediate(canvas->gameObject());
    }
}

// Wider than the reference: the height limits, so the whole reference height shows and the
// canvas grows sideways; a narrow window is limited by its width as a phone is.
TEST_F(RectTransformTest, RootCanvasesScaleByTheSideThatLimits) {
    struct Case {
        int w, h;
        float scale;
    };
    // The scale is the smaller of w / 1080 and h / 1920. For 1280 by 500 that is 500 / 1920, about
    // 0.26, and the canvas grows to about 4915 units wide; for 280 by 960 the width limits and it
    // grows to about 3703 units tall.
    for (Case c : {Case{1280, 500, 500.f / 1920.f}, Case{1920, 1080, 1080.f / 1920.f},
                   Case{280, 960, 280.f / 1080.f}, Case{1080, 1920, 1.f}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen::setResolution(c.w, c.h);
        Canvas* canvas = makeCanvas("Canvas");
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        Rect r = canvas->rectTransform()->rect();
        // Sizes come from dividing by a rounded scale, hence the small tolerance.
        EXPECT_GE(r.width, 1080.f - 1e-2f);
        EXPECT_GE(r.height, 1920.f - 1e-2f);
        // A centred window of the reference size stays inside the screen.
        RectTransform* window = makeElement("Window", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        auto corners = window->worldCorners();
        EXPECT_GE(corners[0].x, -0.01f);
        EXPECT_GE(corners[0].y, -0.01f);
        EXPECT_LE(corners[2].x, float(c.w) + 0.01f);
        EXPECT_LE(corners[2].y, float(c.h) + 0.01f);
        Object::destroyImmediate(canvas->gameObject());
    }
}

TEST_F(RectTransformTest, LayoutFollowsTheScreenSize) {
    Canvas* canvas = makeCanvas("Canvas");
    RectTransform* topRight = layouts()[0].build(canvas->transform());
    RectTransform* bar = layouts()[2].build(canvas->transform());
    expectCorners(topRight, {860, 1790}, {1060, 1890});
    Screen::setResolution(1080, 2340);
    // No frame has run since the resolution changed, so reading the corners must bring the layout
    // up to date by itself.
    expectCorners(topRight, {860, 2210}, {1060, 2310});
    // The frame lays the canvases out, so the Transforms are current for direct readers.
    Screen::setResolution(1080, 1920);
    rt.frames(1);
    // Reads the Transform directly, which is why a frame was run first. The bar's pivot is the
    // middle of its top edge, hence (540, 1920).
    Vec3 pivot = bar->transform()->position();
    EXPECT_NEAR(pivot.x, 540.f, 1e-3f);
    EXPECT_NEAR(pivot.y, 1920.f, 1e-3f);
}

TEST_F(RectTransformTest, TransformMovesAndScalesShowInTheRectangle) {
    Canvas* canvas = makeCanvas("Canvas");
    RectTransform* r = layouts()[1].build(canvas->transform());
    // The position is that of the pivot, the middle of the bottom edge, so the rectangle spans 200
    // units to either side of 600 and rises from 400.
    r->transform()->setPosition({600, 400, 0});
    expectCorners(r, {400, 400}, {800, 520});
    // Moving the Transform is carried back into the anchored position: 600 - 540 = 60 across, and
    // 400 above the bottom anchor.
    EXPECT_NEAR(r->anchoredPosition().x, 60.f, 1e-3f);
    EXPECT_NEAR(r->anchoredPosition().y, 400.f, 1e-3f);
    // Still anchored to the bottom centre when the screen changes.
    Screen::setResolution(1080, 2340);
    expectCorners(r, {400, 400}, {800, 520});
    // A pulse scales about the pivot.
    r->transform()->setLocalScale({2, 2, 1});
    // Twice the size about (600, 400): 400 units to either side, and 240 upwards.
    expectCorners(r, {200, 400}, {1000, 640});
    EXPECT_TRUE(r->containsScreenPoint({210, 630}));
    EXPECT_FALSE(r->containsScreenPoint({190, 630}));
    // With no area left, the rectangle must not contain even its own pivot.
    r->transform()->setLocalScale({0, 0, 1});
    EXPECT_FALSE(r->containsScreenPoint({600, 400}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPositionOrTheWorldPosition) {
    Canvas* canvas = makeCanvas("Canvas");
    RectTransform* panel = makeElement("Panel", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0, 0}, {500, 500});
    RectTransform* a = layouts()[0].build(canvas->transform());
    RectTransform* b = layouts()[0].build(canvas->transform());
    // Keeps the anchored position. The panel's upper-right corner is (790, 1210), so the pivot
    // goes to (770, 1180).
    a->transform()->setParent(panel->transform(), false);
    expectCorners(a, {570, 1080}, {770, 1180});
    // Keeps the world position instead, so the anchored position is recalculated: the pivot stays
    // at x = 1060, which is 1060 - 790 = 270 from the panel's right edge.
    b->transform()->setParent(panel->transform(), true);
    expectCorners(b, {860, 1790}, {1060, 1890});
    EXPECT_NEAR(b->anchoredPosition().x, 270.f, 1e-3f);
}

TEST_F(RectTransformTest, OnlyRootCanvasesCoverTheScreen) {
    // A root canvas ignores where its parent stands; a nested one is laid out like any element.
    GameObject* map = GameObject::create("Map");
    // Either the offset or the scale of 3 would show in the corners below if the root canvas took
    // them from its parent.
    map->transform()->setPosition({1000, 0, 0});
    map->transform()->setLocalScale({3, 3, 3});
    Canvas* canvas = makeCanvas("Canvas", 0, map->transform());
    RectTransform* field = layouts()[0].build(canvas->transform());
    expectCorners(canvas->rectTransform(), {0, 0}, {1080, 1920});
    // Overriding the sorting order does not make a canvas a root: the field keeps its anchored
    // rectangle instead of covering the screen.
    field->gameObject()->addComponent<Canvas>()->setOverrideSorting(true);
    expectCorners(field, {860, 1790}, {1060, 1890});
    EXPECT_FALSE(field->gameObject()->getComponent<Canvas>()->isRootCanvas());
}

}  // namespace
