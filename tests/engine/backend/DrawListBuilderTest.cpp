// From scene data to draw lists, without a display: batching, culling, blending order,
// cameras and their clears, outlines, particles, 3D text and the overlay UI.
#include <gtest/gtest.h>

#include "engine/backend/gl/DrawListBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestRuntime.h"

namespace backendtest {
namespace {

using namespace engine;
using namespace engine::gl;

// Each test fills the active scene, calls build() and reads the resulting draw list, so no window
// or GL context is needed. One builder and one list serve a whole test, so repeated builds also
// check that the list is refilled rather than added to.
class DrawListBuilderTest : public testsupport::EngineTest {
protected:
    // The camera stands at z = -20 and looks along +z, so objects near the origin are in view and
    // a larger z means farther away. The 540 x 960 screen matters to the tests that count in
    // pixels.
    void SetUp() override {
        Screen::setResolution(540, 960);
        GameObject* go = GameObject::create("Main Camera");
        go->transform()->setPosition({0, 0, -20});
        camera = go->addComponent<Camera>();
    }

    // Returns the same member list every time, and a further call rewrites it. Fetch the camera
    // pass again after each build instead of keeping an earlier reference.
    const DrawList& build() {
        builder.build(list, Screen::width(), Screen::height());
        return list;
    }

    // Renderers of one type share a mesh, because Mesh::primitive hands out the same pointer for
    // the same type. That is what lets the builder group them and lets the tests compare mesh
    // pointers.
    MeshRenderer* renderer(PrimitiveType type, std::shared_ptr<Material> material, Vec3 position,
                           Transform* parent = nullptr) {
        GameObject* go = GameObject::create("Renderer", parent);
        go->transform()->setPosition(position);
        return go->addComponent<MeshRenderer>(Mesh::primitive(type), std::move(material));
    }

    Camera* camera = nullptr;
    FontAtlas font;
    // Declared after the font, whose address it takes. It keeps seeing that atlas, so a derived
    // fixture can load the font after the builder exists.
    DrawListBuilder builder{&font};
    DrawList list;
};

TEST_F(DrawListBuilderTest, GroupsOpaqueRenderersByMeshAndCullsOutsideTheViewAndMask) {
    auto blue = Material::create(MaterialKind::Lit, Color(0, 0, 1));
    auto skin = Material::create(MaterialKind::Unlit, Color(1, 0.8f, 0.6f));
    // Capsules and spheres are created in turn, so two batches can only come from grouping, not
    // from the order of creation. The grid runs over x = -5..4 and z = 0..9, all of it in view.
    for (int i = 0; i < 100; ++i) {
        Vec3 at(float(i % 10) - 5.f, 0.f, float(i / 10));
        renderer(PrimitiveType::Capsule, blue, at);
        renderer(PrimitiveType::Sphere, skin, at + Vec3(0, 1, 0));
    }
    renderer(PrimitiveType::Capsule, blue, {0, 0, -40});  // behind the camera
    // Stands in plain view, so only the culling mask, which has bit 5 cleared below, can remove
    // it. If either extra capsule got through, the first batch would count more than 100.
    renderer(PrimitiveType::Capsule, blue, {0, 0, 5})->gameObject()->setLayer(5);
    camera->setCullingMask(~(1u << 5));

    const CameraPass& pass = build().cameras.at(0);
    ASSERT_EQ(pass.opaque.size(), 2u);
    EXPECT_EQ(pass.opaque[0].mesh, Mesh::primitive(PrimitiveType::Capsule));
    EXPECT_EQ(pass.opaque[0].count, 100u);
    EXPECT_EQ(pass.opaque[1].count, 100u);
    // Batches are slices of one instance array shared by the pass: capsules take 0..99 and spheres
    // 100..199.
    EXPECT_EQ(pass.opaque[1].first, 100u);
    const MeshInstance& head = pass.instances[pass.opaque[1].first];
    EXPECT_EQ(head.color, Vec4(1, 0.8f, 0.6f, 1));
    EXPECT_EQ(head.params.x, float(int(Shading::Unlit)));
    // Column 3 of the model matrix is the translation. The first sphere comes from i = 0: (-5, 0,
    // 0) raised by (0, 1, 0).
    EXPECT_EQ(Vec3(head.model[3]), Vec3(-5, 1, 0));
    EXPECT_TRUE(pass.transparent.empty());
}

TEST_F(DrawListBuilderTest, SmallOnTheScreenARendererDrawsItsMeshesCoarserVersion) {
    auto blue = Material::create(MaterialKind::Lit, Color(0, 0, 1));
    // Builds a mesh of its own instead of taking the shared primitive, so that setting lowDetail
    // does not reach other users of the capsule.
    auto mesh = Mesh::buildPrimitive(PrimitiveType::Capsule);
    mesh->lowDetail = Mesh::primitive(PrimitiveType::Capsule, MeshDetail::Low);
    // Guards the premise of the test: the coarse capsule must have less than a third of the
    // indices, or switching to it would gain little.
    ASSERT_LT(mesh->lowDetail->indices.size() * 3, mesh->indices.size());
    // A capsule 2 units tall at 10, 40 and 200 units from the camera (60 degrees of view):
    // about 17 %, 4 % and 1 % of the screen's height.
    std::vector<MeshRenderer*> near;
    for (float z : {-10.f, 20.f, 180.f}) {
        GameObject* go = GameObject::create("Soldier");
        go->transform()->setPosition({0, 0, z});
        near.push_back(go->addComponent<MeshRenderer>(mesh, blue));
        // Below a tenth of the screen's height the coarser mesh takes over: 17 % keeps the full
        // one, 4 % and 1 % switch.
        near.back()->setLodScreenHeight(0.1f);
    }
    // Without a level of detail it keeps its mesh at any size.
    GameObject* plain = GameObject::create("Plain");
    plain->transform()->setPosition({0, 0, 180});
    plain->addComponent<MeshRenderer>(std::shared_ptr<const Mesh>(mesh), blue);

    const CameraPass& pass = build().cameras.at(0);
    ASSERT_EQ(pass.opaque.size(), 2u);
    EXPECT_EQ(pass.opaque[0].mesh, std::shared_ptr<const Mesh>(mesh));
    // The nearest soldier and the plain renderer, which shares the mesh but has no threshold set.
    EXPECT_EQ(pass.opaque[0].count, 2u);
    EXPECT_EQ(pass.opaque[1].mesh, mesh->lowDetail);
    EXPECT_EQ(pass.opaque[1].count, 2u);
    // Scaled up, the far one stands tall enough again.
    near[2]->transform()->setLocalScale(Vec3(20.f));
    // 20 times larger, the capsule is 40 units tall at 200 units away, the same 17 % as the
    // nearest one. It joins that soldier and the plain renderer, which makes three.
    const CameraPass& again = build().cameras.at(0);
    EXPECT_EQ(again.opaque[0].count, 3u);
}

TEST_F(DrawListBuilderTest, BlendsTranslucentAndGlowingRenderersBackToFront) {
    auto glass = Material::create(MaterialKind::Lit, Color(1, 1, 1, 0.5f));
    auto glow = Material::create(MaterialKind::Glow, Color(1, 0.8f, 0.2f));
    // These two properties reach the shader through the instance's params, as y and z, which is
    // checked at the end.
    glow->setFloat("_BlendOffset", 33.f);
    glow->setFloat("_SpeedMul", 1.25f);
    // Created at z = 0, 30, 10, so the expected order 30, 10, 0 cannot come from the order of
    // creation.
    renderer(PrimitiveType::Cube, glass, {0, 0, 0});
    renderer(PrimitiveType::Cube, glass, {0, 0, 30});
    renderer(PrimitiveType::Quad, glow, {0, 0, 10});
    renderer(PrimitiveType::Cube, Material::create(MaterialKind::Lit, Color(1, 1, 1, 0.f)), {0, 0, 5});

    const CameraPass& pass = build().cameras.at(0);
    EXPECT_TRUE(pass.opaque.empty());
    ASSERT_EQ(pass.transparent.size(), 3u) << "the fully transparent one is left out";
    std::vector<float> z;
    // The glass cubes share mesh and material yet stay two batches: the glow lies between them in
    // depth, and merging them would break the blending order.
    for (const MeshBatch& b : pass.transparent) z.push_back(pass.instances[b.first].model[3].z);
    EXPECT_EQ(z, (std::vector<float>{30, 10, 0}));
    const MeshBatch& halo = pass.transparent[1];
    EXPECT_EQ(halo.blend, BlendMode::Additive);
    EXPECT_EQ(pass.instances[halo.first].params, Vec4(float(int(Shading::Glow)), 33.f, 1.25f, 1.f));
    EXPECT_EQ(pass.transparent[0].blend, BlendMode::Alpha);
}

TEST_F(DrawListBuilderTest, CamerasGoByDepthAndOnlyTheFirstClearsTheColour) {
    auto sky = Material::create(MaterialKind::Sky, Color(0.2f, 0.4f, 0.9f));
    sky->setColor("_HorizonColor", Color(0.9f, 0.9f, 1.f));
    RenderSettings::setSkybox(sky);
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::Linear);
    RenderSettings::setFogStartDistance(10.f);
    RenderSettings::setFogEndDistance(50.f);
    GameObject* sun = GameObject::create("Sun");
    // Pitched by 90 degrees, the sun's forward axis points straight down, hence the light
    // direction of y = -1 below.
    sun->transform()->setEulerAngles({90, 0, 0});
    Light* light = sun->addComponent<Light>();
    light->setIntensity(0.5f);
    // The main camera is created first but has the middle depth, so sorting has to move "Under"
    // (-1) ahead of it and leave "Overlay" (5) last.
    camera->setDepth(2.f);
    camera->setClearFlags(CameraClearFlags::SolidColor);
    auto* first = GameObject::create("Under")->addComponent<Camera>();
    first->setDepth(-1.f);
    auto* none = GameObject::create("Overlay")->addComponent<Camera>();
    none->setDepth(5.f);
    none->setClearFlags(CameraClearFlags::Nothing);

    const DrawList& out = build();
    ASSERT_EQ(out.cameras.size(), 3u);
    const CameraPass& under = out.cameras[0];
    EXPECT_TRUE(under.isClearingColor);
    // "Under" keeps its default clear flags, and with a skybox set that means drawing the sky. The
    // top colour is the material's own, the horizon comes from _HorizonColor.
    EXPECT_TRUE(under.isDrawingSky);
    EXPECT_EQ(under.sky.top, Vec3(0.2f, 0.4f, 0.9f));
    EXPECT_EQ(under.sky.horizon, Vec3(0.9f, 0.9f, 1.f));
    EXPECT_FALSE(out.cameras[1].isClearingColor) << "a later camera draws over the earlier ones";
    // Depth is still cleared, so this camera's objects are not hidden by what the earlier camera
    // drew. Only the Nothing flag keeps the depth as well.
    EXPECT_TRUE(out.cameras[1].isClearingDepth);
    EXPECT_FALSE(out.cameras[2].isClearingDepth);
    EXPECT_EQ(under.fog.mode, 1);
    EXPECT_EQ(under.fog.end, 50.f);
    EXPECT_NEAR(under.lighting.lightDirection.y, -1.f, 1e-5f);
    // Intensity scales the light's colour: white x 0.5.
    EXPECT_EQ(under.lighting.lightColor, Vec3(0.5f));
}

TEST_F(DrawListBuilderTest, OutlinesCollectTheActiveRenderersBelowTheirObject) {
    auto tile = Material::create(MaterialKind::Lit, Color(0.5f, 0.7f, 0.4f));
    GameObject* area = GameObject::create("Area");
    for (int i = 0; i < 3; ++i) renderer(PrimitiveType::HexPrism, tile, {float(i), 0, 0}, area->transform());
    MeshRenderer* hidden = renderer(PrimitiveType::HexPrism, tile, {5, 0, 0}, area->transform());
    // The outline gathers renderers when it is added, so its place in this order matters: the four
    // tiles exist already, the cube below does not.
    auto* outline = area->addComponent<OutlineHighlight>();
    outline->width = 5.f;
    MeshRenderer* late = renderer(PrimitiveType::Cube, tile, {0, 2, 0}, area->transform());
    // Switched off after it was gathered, so it has to be left out when the list is built. That
    // leaves three of the four tiles.
    hidden->gameObject()->setActive(false);

    const CameraPass* pass = &build().cameras.at(0);
    ASSERT_EQ(pass->outlines.size(), 1u);
    ASSERT_EQ(pass->outlines[0].batches.size(), 1u) << "the renderer added later is not collected yet";
    EXPECT_EQ(pass->outlines[0].batches[0].count, 3u);
    // 5 x 540 / 1080 = 2.5 pixels.
    EXPECT_EQ(pass->outlines[0].width, 2.5f) << "given for a 1080 pixels wide screen";

    // Gathers again, so the cube gets in. It has another mesh than the tiles and therefore a batch
    // of its own.
    outline->refresh();
    pass = &build().cameras.at(0);
    ASSERT_EQ(pass->outlines[0].batches.size(), 2u);
    EXPECT_EQ(pass->outlines[0].batches[1].mesh, late->mesh());
    outline->setEnabled(false);
    EXPECT_TRUE(build().cameras.at(0).outlines.empty());
}

TEST_F(DrawListBuilderTest, ParticlesAreTintedFadedAndGlowingOnesAdd) {
    GameObject* go = GameObject::create("Sparks");
    auto* ps = go->addComponent<ParticleSystem>();
    // Stopped so that the system emits nothing by itself and the counts are exactly those passed
    // to emit().
    ps->stop();
    ps->startLifetime = 1.f;
    ps->startSpeed = 0.f;
    ps->startColor = Color(1.f, 0.5f, 0.5f, 1.f);
    ps->material = Material::create(MaterialKind::Glow, Color(0.5f, 1.f, 1.f));
    ps->emit(4);
    auto* smoke = GameObject::create("Smoke")->addComponent<ParticleSystem>();
    smoke->stop();
    // With a lifetime of 1 the simulated seconds equal the share of life that has passed.
    smoke->startLifetime = 1.f;
    smoke->emit(2);
    smoke->simulate(0.9f);

    const CameraPass& pass = build().cameras.at(0);
    ASSERT_EQ(pass.particleBatches.size(), 2u);
    // The smoke comes first although the sparks were created earlier. Having no material set, it
    // blends by alpha, while the Glow material makes the sparks additive.
    EXPECT_EQ(pass.particleBatches[0].blend, BlendMode::Alpha);
    EXPECT_EQ(pass.particleBatches[0].count, 2u);
    EXPECT_EQ(pass.particleBatches[1].blend, BlendMode::Additive);
    EXPECT_EQ(pass.particleBatches[1].count, 4u);
    // Start colour times material colour, per channel: (1 x 0.5, 0.5 x 1, 0.5 x 1, 1).
    EXPECT_EQ(pass.particles[pass.particleBatches[1].first].color, Vec4(0.5f, 0.5f, 0.5f, 1.f));
    // At 0.9 of its life a tenth is left: 0.1 / 0.25 = 0.4 of the full alpha.
    EXPECT_NEAR(pass.particles[0].color.w, 0.4f, 1e-4f) << "fading over the last quarter of its life";
}

// Adds a loaded font for the tests that need glyph quads. Without the system font they are
// skipped, not failed, while the tests of the base fixture still run.
class DrawListTextTest : public DrawListBuilderTest {
protected:
    void SetUp() override {
        // This override hides the base version, so the screen size and the camera have to be set
        // up by an explicit call.
        DrawListBuilderTest::SetUp();
        std::filesystem::path path = FontAtlas::findSystemFont();
        if (path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        ASSERT_TRUE(font.load(path));
    }
};

TEST_F(DrawListTextTest, TextMeshesAreAnchoredAtTheirTransform) {
    GameObject* go = GameObject::create("Label");
    go->transform()->setPosition({3, 2, 0});
    auto* label = go->addComponent<TextMesh>();
    label->setText("+12");
    label->setFontSize(20);
    label->setCharacterSize(0.5f);

    const CameraPass& pass = build().cameras.at(0);
    // One quad of two triangles, six vertices, for each of the three characters.
    ASSERT_EQ(pass.text.size(), 3u * 6u);
    // Starts inverted, so that the first vertex sets both bounds.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const TextVertex& v : pass.text) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Line height 0.5 x 20 / 10 = 1 unit; the middle of the line box sits on the position.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 3.f, 0.15f);
    // The quads may pass the 1 unit line only slightly, and must fill more than half of it, which
    // catches a wrong scale.
    EXPECT_LT(hi.y - lo.y, 1.05f);
    EXPECT_GT(hi.y - lo.y, 0.5f);
    EXPECT_NEAR(lo.z, 0.f, 1e-5f);
    EXPECT_EQ(pass.text[0].color, Vec4(1.f));
}

TEST_F(DrawListTextTest, FloatingLabelsFaceTheCameraAndGoOverTheSceneWithTheirRim) {
    // Looks down at 45 degrees towards the origin, so a label lying in a world plane would show
    // different depths in camera space.
    camera->transform()->setPositionAndRotation({0, 30, -30}, math::lookRotation(Vec3(0, -30, 30)));
    GameObject* go = GameObject::create("Floating");
    go->transform()->setPosition({2, 4, 1});
    // Turned away: a floating label ignores its own rotation.
    go->transform()->setRotation(math::euler(0.f, 70.f, 20.f));
    auto* floating = go->addComponent<TextMesh>();
    floating->setText("45");
    floating->setFontSize(40);
    floating->setIsFacingCamera(true);
    floating->setOutlineColor(Color(0.f, 0.f, 0.5f));
    floating->setOutlineWidth(0.08f);
    auto* flat = GameObject::create("Flat")->addComponent<TextMesh>();
    flat->setText("+5");

    const CameraPass& pass = build().cameras.at(0);
    // Labels that face the camera go into a list of their own, apart from the flat text, so that
    // they can be drawn over the scene. Both strings have two characters.
    ASSERT_EQ(pass.labels.size(), 2u * 6u);
    ASSERT_EQ(pass.text.size(), 2u * 6u);
    // Measured in camera space, where facing the camera simply means that all corners have the
    // same z.
    const Mat4 view = camera->worldToCameraMatrix();
    Vec3 lo(1e9f), hi(-1e9f);
    for (const TextVertex& v : pass.labels) {
        Vec3 c = math::transformPoint(view, v.position);
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
        EXPECT_EQ(v.outline, Vec4(0.f, 0.f, 0.5f, 1.f));
        // A width above zero moves the rim's edge below 0.5.
        EXPECT_LT(v.outlineEdge, 0.5f);
    }
    // In the screen's plane, upright: the line is 4 units high on the camera's up axis.
    EXPECT_NEAR(lo.z, hi.z, 1e-3f);
    EXPECT_GT(hi.y - lo.y, 2.f);
    EXPECT_LT(hi.y - lo.y, 4.1f);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, math::transformPoint(view, Vec3(2, 4, 1)).x, 0.3f);
    for (const TextVertex& v : pass.text) EXPECT_EQ(v.outline.w, 0.f) << "no rim unless asked";
}

TEST_F(DrawListTextTest, UiDrawsShapesFillsGroupAlphaAndLabelsInTheirRectangles) {
    auto* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    // Positions count from the canvas centre, which is pixel (270, 480) here, and sizes are in
    // canvas units.
    auto element = [&](const char* name, Transform* parent, Vec2 position, Vec2 size) {
        auto* r = GameObject::create(name, parent)->addComponent<RectTransform>();
        r->setAnchoredPosition(position);
        r->setSizeDelta(size);
        return r->gameObject();
    };
    GameObject* panel = element("Panel", canvas->transform(), {0, 0}, {400, 200});
    panel->addComponent<CanvasGroup>()->setAlpha(0.5f);
    auto* bar = panel->addComponent<Image>();
    bar->setShape(ImageShape::RoundedRectangle);
    bar->setCornerRadius(40.f);
    bar->setFillAmount(0.25f);
    auto* dot = element("Dot", canvas->transform(), {0, 400}, {100, 100})->addComponent<Image>();
    dot->setShape(ImageShape::Circle);
    auto* text = element("Label", canvas->transform(), {0, -400}, {600, 100})->addComponent<Text>();
    text->setText("Level 7");
    text->setFontSize(60);
    // Must leave no vertices at all: any it added would fail the glyph check at the end.
    element("Empty", canvas->transform(), {0, 0}, {100, 100})->addComponent<Image>()->setFillAmount(0.f);

    const DrawList& out = build();
    // The panel and the dot take six vertices each, then "Level 7" has six visible characters; the
    // space needs no quad.
    ASSERT_GE(out.ui.size(), 12u + 6u * 6u);
    // Canvas units are half pixels on a 540 wide screen: the panel is 200 x 100 pixels at the centre.
    const UiVertex* v = out.ui.data();
    EXPECT_EQ(v[0].position, Vec2(170, 430));
    EXPECT_EQ(v[2].position, Vec2(170 + 50, 530)) << "a quarter filled";
    // A partial fill cuts the quad but not the shape: halfSize stays that of the full rectangle,
    // and local counts from its centre, 220 - 270 = -50. The rounded corners thus keep their form
    // at any fill.
    EXPECT_EQ(v[0].halfSize, Vec2(100, 50));
    EXPECT_EQ(v[2].local, Vec2(-50, 50));
    EXPECT_EQ(v[0].shape.x, 20.f) << "the radius in pixels";
    EXPECT_EQ(v[0].color.w, 0.5f) << "the group's alpha";
    EXPECT_EQ(out.ui[6].shape.y, float(int(UiShape::Ellipse)));
    // Glyph quads carry the distance field's margin beyond the ink.
    const float margin = float(FontAtlas::kPadding) * 30.f / (font.ascent() - font.descent());
    // The label's centre is at (270, 480 - 200), its size 300 x 50 pixels, so its corner is (120,
    // 255). The margin widens that on every side.
    Rect r{120 - margin, 255 - margin, 300 + 2 * margin, 50 + 2 * margin};
    for (size_t i = 12; i < out.ui.size(); ++i) {
        EXPECT_EQ(out.ui[i].shape.y, float(int(UiShape::Glyph)));
        EXPECT_TRUE(r.contains(out.ui[i].position)) << out.ui[i].position.x << "," << out.ui[i].position.y;
    }
}

}  // namespace
}  // namespace backendtest
