// A real window: frames drawn into screenshots, the UI's shapes and glyphs, the outline
// and camera order, and events going from SDL's queue to Input and the runtime.
#include <gtest/gtest.h>

#include <array>

#include "engine/backend/sdl/EventInjector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/backend/DemoScene.h"
#include "tests/engine/backend/WindowFixture.h"

namespace backendtest {
namespace {

using namespace engine;
using sdl::EventInjector;
using sdl::FingerPhase;
using sdl::InjectedKey;

// The screen rectangle of a UI element: lower-left corner and size, in pixels.
Rect screenRect(const Graphic* g) {
    auto c = g->rectTransform()->worldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// Unlit, so the pixels on screen carry the material's colour itself and can be compared without
// any lighting. The scale is the edge length: a cube of size 4 at the origin reaches from -2 to 2.
GameObject* unlitCube(const std::string& name, Color color, Vec3 position, float size,
                      Transform* parent = nullptr) {
    GameObject* go = GameObject::create(name, parent);
    go->transform()->setPosition(position);
    go->transform()->setLocalScale(Vec3(size));
    go->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Cube),
                                   Material::create(MaterialKind::Unlit, color));
    return go;
}

TEST_F(WindowFixture, DrawsTheSceneIntoAScreenshotTheRightWayUp) {
    DemoScene scene = DemoScene::build(60);
    // A magenta marker high on the right of the screen, between the camera and the field.
    const Vec2 probe(0.87f * float(Screen::width()), 0.58f * float(Screen::height()));
    // The third coordinate is the distance from the camera, so the marker is placed by where it
    // should appear and not by scene coordinates that would shift with the camera.
    Vec3 at = scene.camera->screenToWorldPoint(Vec3(probe, 25.f));
    GameObject* marker = unlitCube("Marker", Color(1.f, 0.f, 1.f), at, 1.2f);
    marker->transform()->setRotation(scene.camera->transform()->rotation());
    rt->frames(3);

    PngImage png = shoot("frame.png");
    ASSERT_EQ(png.width, window->drawableWidth());
    ASSERT_EQ(png.height, window->drawableHeight());
    ASSERT_EQ(window->screenshots().size(), 1u);
    EXPECT_EQ(window->screenshots()[0].filename(), "frame.png");
    EXPECT_GT(png.distinctColors(), 500);

    Vec3 projected = scene.camera->worldToScreenPoint(at);
    Rgba seen = png.atScreen(projected.x, projected.y);
    EXPECT_TRUE(seen.near(1.f, 0.f, 1.f, 3)) << seen.r << "," << seen.g << "," << seen.b;
    // Upside down, the marker's pixel would hold the field below it instead.
    Rgba mirrored = png.atScreen(projected.x, float(png.height) - projected.y);
    EXPECT_FALSE(mirrored.near(1.f, 0.f, 1.f, 40));
    EXPECT_LE(window->renderStats().drawCalls, 40);
}

TEST_F(WindowFixture, ASoftwareRendererGetsNoMoreSamplesThanItCanAfford) {
    std::string renderer = window->glDescription();
    bool isSoftware = renderer.find("llvmpipe") != std::string::npos ||
                      renderer.find("softpipe") != std::string::npos ||
                      renderer.find("SwiftShader") != std::string::npos;
    // The limits come from a default WindowConfig, the same defaults the fixture opens its window
    // with. Fewer samples also pass, since a driver may grant less than was asked for.
    if (isSoftware) {
        EXPECT_LE(window->msaaSamples(), sdl::WindowConfig{}.softwareMsaaSamples) << renderer;
    } else {
        EXPECT_LE(window->msaaSamples(), sdl::WindowConfig{}.msaaSamples) << renderer;
    }
}

TEST_F(WindowFixture, DrawsUiShapesFillsAndLabelGlyphs) {
    auto* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    // Adds a child of the canvas with its position relative to its anchors and its size on top of
    // the anchors' span. Children made first are drawn first, so Back has to come before the rest.
    auto element = [&](const char* name, Vec2 position, Vec2 size) {
        auto* r = GameObject::create(name, canvas->transform())->addComponent<RectTransform>();
        r->setAnchoredPosition(position);
        r->setSizeDelta(size);
        return r->gameObject();
    };
    auto* back = element("Back", {0, 0}, {0, 0})->addComponent<Image>();
    back->rectTransform()->setAnchors({0, 0}, {1, 1});
    back->setColor(Color(0.1f, 0.1f, 0.15f));
    auto* label = element("Label", {0, 600}, {900, 180})->addComponent<Text>();
    label->setText("Tallyfront 12 \xc3\xb7 4");
    label->setFontSize(90);
    label->setAlignment(TextAnchor::MiddleCenter);
    auto* rounded = element("Rounded", {-250, 0}, {400, 240})->addComponent<Image>();
    rounded->setShape(ImageShape::RoundedRectangle);
    rounded->setCornerRadius(80.f);
    rounded->setColor(Color(0.f, 1.f, 0.f));
    auto* circle = element("Circle", {250, 0}, {300, 300})->addComponent<Image>();
    circle->setShape(ImageShape::Circle);
    circle->setColor(Color(1.f, 0.f, 0.f));
    auto* bar = element("Bar", {0, -500}, {800, 80})->addComponent<Image>();
    bar->setColor(Color(1.f, 1.f, 0.f));
    bar->setFillAmount(0.5f);
    rt->frames(2);
    PngImage png = shoot();

    Rect text = screenRect(label);
    // Counts nearly white pixels in the label's rectangle. More than 300 means glyphs were drawn;
    // less than half the area means they are strokes and not filled boxes.
    int glyphPixels = 0, area = 0;
    for (int y = int(text.y); y < int(text.yMax()); ++y) {
        for (int x = int(text.x); x < int(text.xMax()); ++x, ++area) {
            if (png.atScreen(float(x), float(y)).near(1.f, 1.f, 1.f, 30)) ++glyphPixels;
        }
    }
    EXPECT_GT(glyphPixels, 300);
    EXPECT_LT(glyphPixels, area / 2);
    for (float x = text.x; x < text.xMax(); x += 1.f) {
        EXPECT_TRUE(png.atScreen(x, text.y - 4.f).near(0.1f, 0.1f, 0.15f, 2));
        EXPECT_TRUE(png.atScreen(x, text.yMax() + 4.f).near(0.1f, 0.1f, 0.15f, 2));
    }

    Rect r = screenRect(rounded), c = screenRect(circle), b = screenRect(bar);
    struct Probe {
        const char* what;
        Vec2 at;
        Color expected;
    };
    const Color bg(0.1f, 0.1f, 0.15f);
    // Points lie a few pixels inside the rectangles, on either side of a shape's edge. At one
    // pixel per unit, the rounded corner's point is 77 to the left of and 77 above the arc's
    // centre, about 109 away and so outside the radius of 80. The half-filled bar is read at a
    // quarter and three quarters, either side of where its fill ends.
    const std::array<Probe, 8> probes = {{
        {"rounded centre", r.center(), Color(0, 1, 0)},
        {"rounded corner", {r.x + 3.f, r.yMax() - 3.f}, bg},
        {"rounded straight edge", {r.x + 2.f, r.center().y}, Color(0, 1, 0)},
        {"circle centre", c.center(), Color(1, 0, 0)},
        {"circle box corner", {c.x + 6.f, c.y + 6.f}, bg},
        {"circle rim", {c.x + 2.f, c.center().y}, Color(1, 0, 0)},
        {"bar filled half", {b.x + b.width * 0.25f, b.center().y}, Color(1, 1, 0)},
        {"bar empty half", {b.x + b.width * 0.75f, b.center().y}, bg},
    }};
    for (const Probe& p : probes) {
        Rgba seen = png.atScreen(p.at.x, p.at.y);
        EXPECT_TRUE(seen.near(p.expected.r, p.expected.g, p.expected.b, 3))
            << p.what << ": " << seen.r << "," << seen.g << "," << seen.b;
    }
}

TEST_F(WindowFixture, LaterCamerasDrawOverEarlierOnesAndOutlinesSurroundTheirArea) {
    // Created front first: the depth decides the order, not creation.
    Camera* cam = nullptr;
    // Both cameras stand at the same spot. The back one clears to black and sees layer 0 only; the
    // front one sees layer 8 only. The front one has a white background, so the blue and black
    // expected below also prove that its clear leaves the earlier picture in place.
    for (int i = 0; i < 2; ++i) {
        bool isFront = i == 0;
        GameObject* go = GameObject::create(isFront ? "Front camera" : "Back camera");
        go->transform()->setPosition({0, 0, -10});
        Camera* c = go->addComponent<Camera>();
        c->setDepth(isFront ? 1.f : -1.f);
        c->setClearFlags(isFront ? CameraClearFlags::Skybox : CameraClearFlags::SolidColor);
        c->setBackgroundColor(isFront ? Color::white() : Color::black());
        c->setCullingMask(isFront ? 1u << 8 : 1u);
        if (!isFront) cam = c;
    }
    GameObject* area = GameObject::create("Area");
    unlitCube("Tile", Color(0, 0, 1), {0, 0, 0}, 4.f, area->transform());
    auto* outline = area->addComponent<OutlineHighlight>();
    outline->color = Color(1.f, 1.f, 0.f);
    // Gives 12 pixels on any screen, as the width is measured for a screen 1080 wide: at 540
    // pixels the value is 24, drawn at half scale. The probes 3 and 14 pixels beyond the tile rely
    // on this.
    outline->width = 12.f * 1080.f / float(Screen::width());
    // This cube lies inside the tile, its near face at z -0.5 behind the tile's at -2. Red in the
    // centre therefore needs the front camera to ignore the depth left by the back one.
    unlitCube("Front", Color(1, 0, 0), {0, 0, 0}, 1.f)->setLayer(8);
    rt->frames(2);
    PngImage png = shoot();

    Vec3 centre = cam->worldToScreenPoint({0, 0, -2});
    Vec3 edge = cam->worldToScreenPoint({2, 0, -2});
    EXPECT_TRUE(png.atScreen(centre.x, centre.y).near(1, 0, 0, 3)) << "the front camera's cube";
    EXPECT_TRUE(png.atScreen(edge.x - 10.f, edge.y).near(0, 0, 1, 3)) << "the back camera's cube";
    EXPECT_TRUE(png.atScreen(edge.x + 3.f, edge.y).near(1, 1, 0, 3)) << "the outline";
    EXPECT_TRUE(png.atScreen(edge.x + 14.f, edge.y).near(0, 0, 0, 3)) << "beyond the outline";
}

TEST_F(WindowFixture, VertexColoursTintTheirMeshAndFloatingLabelsShowThroughWhatStandsBeforeThem) {
    GameObject* camGo = GameObject::create("Camera");
    camGo->transform()->setPosition({0, 0, -10});
    Camera* cam = camGo->addComponent<Camera>();
    cam->setClearFlags(CameraClearFlags::SolidColor);
    cam->setBackgroundColor(Color::black());
    // Two quads side by side in one mesh, red and green, drawn with one white material.
    auto mesh = Mesh::buildPrimitive(PrimitiveType::Quad);
    const size_t n = mesh->positions.size();
    mesh->colors.assign(n, Color(1, 0, 0));
    // Appends a copy of every vertex one unit to the right. The vertex arrays must stay equally
    // long, as one index reads the same place in each.
    for (size_t i = 0; i < n; ++i) {
        mesh->positions.push_back(mesh->positions[i] + Vec3(1.f, 0.f, 0.f));
        mesh->normals.push_back(mesh->normals[i]);
        mesh->uvs.push_back(mesh->uvs[i]);
        mesh->colors.push_back(Color(0, 1, 0));
    }
    // The count is taken before the loop because the array grows while it runs. Copied indices
    // move past the first n vertices: with n = 4, index 2 becomes 6.
    for (size_t i = 0, count = mesh->indices.size(); i < count; ++i)
        mesh->indices.push_back(mesh->indices[i] + uint32_t(n));
    // Until they are recomputed, the bounds describe the single quad and leave out the green half.
    mesh->recalculateBounds();
    GameObject* quad = GameObject::create("Quad");
    // Scaled by 2, the first quad is centred on x = -4 and the second, one mesh unit further, on
    // -2; these are the two points probed below.
    quad->transform()->setPosition({-4.f, 0, 0});
    quad->transform()->setLocalScale(Vec3(2.f));
    quad->addComponent<MeshRenderer>(std::shared_ptr<const Mesh>(mesh),
                                     Material::create(MaterialKind::Unlit, Color::white()));
    // A white label behind a blue cube, with a black rim.
    unlitCube("Wall", Color(0, 0, 1), {2.5f, 0, -2}, 3.f);
    GameObject* label = GameObject::create("Label");
    // The wall fills z from -3.5 to -0.5 and the camera looks from z = -10, so a label at z = 2 is
    // behind it and shows only if it is drawn regardless of depth.
    label->transform()->setPosition({2.5f, 0, 2});
    auto* text = label->addComponent<TextMesh>();
    text->setText("8");
    text->setFontSize(30);
    text->setIsFacingCamera(true);
    text->setOutlineColor(Color::black());
    text->setOutlineWidth(0.1f);
    rt->frames(2);
    PngImage png = shoot();

    Vec3 left = cam->worldToScreenPoint({-4.f, 0, 0});
    Vec3 right = cam->worldToScreenPoint({-2.f, 0, 0});
    Rgba l = png.atScreen(left.x, left.y);
    EXPECT_TRUE(l.near(1, 0, 0, 3)) << l.r << "," << l.g << "," << l.b;
    EXPECT_TRUE(png.atScreen(right.x, right.y).near(0, 1, 0, 3));
    // The glyph's strokes cross its middle row: white over the cube, framed by the rim.
    Vec3 mid = cam->worldToScreenPoint({2.5f, 0, 2});
    int white = 0, rim = 0;
    for (float x = mid.x - 60.f; x <= mid.x + 60.f; x += 1.f) {
        Rgba seen = png.atScreen(x, mid.y);
        if (seen.near(1, 1, 1, 20)) ++white;
        if (seen.near(0, 0, 0, 20)) ++rim;
    }
    EXPECT_GT(white, 4);
    EXPECT_GT(rim, 4);
}

TEST_F(WindowFixture, MouseAndTouchDriveThePointerInDrawablePixels) {
    rt->frames(5);
    const float ratio = window->pixelRatio();
    const float h = float(window->drawableHeight()), w = float(window->drawableWidth());
    // Window points count down from the top, pointer positions up from the bottom in drawable
    // pixels, and the half aims at the point's centre. With ratio 2 and height 1920, (100, 200)
    // becomes (201, 1519).
    auto fromPoints = [&](float x, float y) { return Vec2((x + 0.5f) * ratio, h - (y + 0.5f) * ratio); };

    EventInjector::mouseButton(100, 200, true);
    rt->frames(1);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), fromPoints(100, 200));
    // Mouse events that the OS made from a touch are not a second pointer.
    EventInjector::mouseMotion(300, 400, true);
    rt->frames(1);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), fromPoints(100, 200));
    EventInjector::mouseButton(120, 220, false);
    rt->frames(1);
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition(), fromPoints(120, 220));

    // Touch positions are fractions of the window with y downwards, so 0.75 becomes a quarter of
    // the height. The first finger down owns the pointer; the second neither moves it nor ends the
    // press when it lifts.
    EventInjector::finger(7, 0.25f, 0.75f, FingerPhase::Down);
    EventInjector::finger(8, 0.9f, 0.1f, FingerPhase::Down);
    rt->frames(1);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(0.25f * w, 0.25f * h));
    EventInjector::finger(8, 0.9f, 0.1f, FingerPhase::Up);
    EventInjector::finger(7, 0.5f, 0.5f, FingerPhase::Move);
    rt->frames(1);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vec2(0.5f * w, 0.5f * h));
    // Finger 7 is still down here, with no release sent.
    EventInjector::focusLost();
    rt->frames(1);
    EXPECT_TRUE(Input::pointerUp()) << "losing the focus lets go of the pointer";
    EXPECT_FALSE(rt->runtime().isQuitRequested());
}

TEST_F(WindowFixture, F12ShootsResizesFollowAndEscOrCloseQuit) {
    // The key and its shot are handled in one frame, so the file is there to load right after it.
    EventInjector::key(InjectedKey::F12);
    rt->frames(1);
    ASSERT_EQ(window->screenshots().size(), 1u);
    EXPECT_EQ(window->screenshots()[0].filename(), "screenshot-0001.png");
    EXPECT_EQ(PngImage::load(window->screenshots()[0]).width, window->drawableWidth());

    window->setSize(360, 640);
    rt->frames(1);
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    EXPECT_EQ(Screen::height(), window->drawableHeight());
    EXPECT_EQ(shoot().height, window->drawableHeight());

    EXPECT_FALSE(rt->runtime().isQuitRequested());
    EventInjector::key(InjectedKey::Escape);
    rt->frames(1);
    EXPECT_TRUE(rt->runtime().isQuitRequested());
}

TEST_F(WindowFixture, TheCloseButtonQuits) {
    // The runtime is new, so no earlier Escape can have set the request.
    EventInjector::closeButton();
    rt->frames(1);
    EXPECT_TRUE(rt->runtime().isQuitRequested());
}

}  // namespace
}  // namespace backendtest
