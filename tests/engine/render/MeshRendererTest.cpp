/*
 * Checks mesh renderers together with the scene-wide data around them: materials, bounds, the
 * registry of enabled renderers, outlines and render settings. The material tests follow a
 * copy-on-first-use rule, where asking a renderer for its material replaces the shared one with a
 * private copy. The registry and outline tests change the scene step by step and compare the whole
 * list after each stage, so order matters as much as membership.
 */
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

class MeshRendererTest : public testsupport::EngineTest {
protected:
    // The material may be null, which the tests use both for the default material and where the
    // material plays no part.
    MeshRenderer* makeRenderer(const char* name, std::shared_ptr<Material> material) {
        return GameObject::create(name)->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Cube),
                                                                    std::move(material));
    }
};

TEST_F(MeshRendererTest, MaterialCopyIsIsolatedFromItsSharedOriginal) {
    auto shared = Material::create(MaterialKind::Glow, Color::hex(0xff0000), "Glow");
    shared->setFloat("_SpeedMul", 1.2f);
    MeshRenderer* a = makeRenderer("A", shared);
    MeshRenderer* b = makeRenderer("B", shared);

    // The first call makes the copy and puts it in the renderer's slot, which is why later calls,
    // and even sharedMaterial(), return the same pointer.
    std::shared_ptr<Material> own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_EQ(own->kind(), MaterialKind::Glow);
    EXPECT_EQ(own->color(), Color::hex(0xff0000));
    EXPECT_FLOAT_EQ(own->getFloat("_SpeedMul"), 1.2f);

    own->setColor(Color::hex(0x0000ff));
    own->setFloat("_BlendOffset", 30.f);
    // Changing the original after the copy was made must not reach the copy, which keeps 1.2.
    shared->setFloat("_SpeedMul", 0.9f);
    EXPECT_EQ(shared->color(), Color::hex(0xff0000));
    EXPECT_FALSE(shared->hasProperty("_BlendOffset"));
    EXPECT_FLOAT_EQ(own->getFloat("_SpeedMul"), 1.2f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_FALSE(b->hasOwnMaterial());

    // Assigning a shared material again drops the renderer's own copy.
    a->setSharedMaterial(shared);
    EXPECT_FALSE(a->hasOwnMaterial());
    // The test still holds the old copy, so its address can't be reused and a different pointer
    // proves that a new copy was made.
    EXPECT_NE(a->material(), own);
}

TEST_F(MeshRendererTest, InstantiatedRendererMakesItsOwnCopyToo) {
    MeshRenderer* original = makeRenderer("Soldier", Material::create());
    original->material()->setColor(Color::hex(0x00ff00));
    MeshRenderer* copy = Object::instantiate(original);
    // The instance starts out pointing at the original's private material but does not count as
    // its owner. Its first material() call therefore copies again, and painting it black leaves
    // the original green.
    EXPECT_EQ(copy->sharedMaterial(), original->sharedMaterial());
    EXPECT_FALSE(copy->hasOwnMaterial());
    copy->material()->setColor(Color::black());
    EXPECT_EQ(original->material()->color(), Color::hex(0x00ff00));

    // Without any material a white lit one is made.
    MeshRenderer* bare = makeRenderer("Bare", nullptr);
    EXPECT_EQ(bare->material()->kind(), MaterialKind::Lit);
    EXPECT_EQ(bare->material()->color(), Color::white());
}

TEST_F(MeshRendererTest, BoundsAreInWorldSpace) {
    MeshRenderer* r = makeRenderer("Box", nullptr);
    GameObject* parent = GameObject::create("Parent");
    parent->transform()->setPosition({10, 0, 0});
    r->transform()->setParent(parent->transform());
    r->transform()->setLocalScale({2, 1, 1});
    r->transform()->setLocalPosition({0, 3, 0});
    parent->transform()->setEulerAngles({0, 90, 0});
    // The parent is turned after the child is placed. The box is 2 long on its own x axis, and the
    // 90 degree turn lays that along world z, so the half sizes become 0.5 in x and 1 in z. The
    // offset of 3 lies on the turning axis, so the centre stays at (10, 3, 0).
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10.f, 1e-5f);
    EXPECT_NEAR(b.center.y, 3.f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.f, 1e-5f);

    // Without a mesh the bounds shrink to a point at the object's position.
    r->setMesh(nullptr);
    EXPECT_EQ(r->bounds().center, r->transform()->position());
    EXPECT_EQ(r->bounds().extents, Vec3(0.f));
}

TEST_F(MeshRendererTest, RegistryHoldsEnabledRenderersOfActiveObjectsOnly) {
    MeshRenderer* a = makeRenderer("A", nullptr);
    MeshRenderer* b = makeRenderer("B", nullptr);
    MeshRenderer* c = makeRenderer("C", nullptr);
    b->setEnabled(false);
    c->gameObject()->setActive(false);
    EXPECT_EQ(MeshRenderer::allMeshRenderers(), std::vector<MeshRenderer*>{a});
    c->gameObject()->setActive(true);
    Object::destroy(a->gameObject());
    // The destroyed object gets a frame to go away before the list is read.
    rt.frames(1);
    EXPECT_EQ(MeshRenderer::allMeshRenderers(), std::vector<MeshRenderer*>{c});
}

TEST_F(MeshRendererTest, RegistryKeepsEnablingOrderThroughRemovals) {
    std::vector<MeshRenderer*> r;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) r.push_back(makeRenderer(name, nullptr));
    // Four of the six leave, by both routes, disabling and deactivating, which leaves only C and F
    // in the list.
    r[1]->setEnabled(false);
    r[3]->gameObject()->setActive(false);
    r[4]->setEnabled(false);
    r[0]->setEnabled(false);
    // More holes than members: the next one to join closes them up first.
    MeshRenderer* g = makeRenderer("G", nullptr);
    // B was second at first but rejoins behind G: the order is that of the latest enabling, not of
    // creation.
    r[1]->setEnabled(true);
    EXPECT_EQ(MeshRenderer::allMeshRenderers(), (std::vector<MeshRenderer*>{r[2], r[5], g, r[1]}));
    // A copy joins at the end and leaves on its own.
    MeshRenderer* copy = Object::instantiate(r[2]);
    // The copy has a place of its own, so taking its source out must not remove or move it.
    r[2]->setEnabled(false);
    r[0]->setEnabled(true);
    EXPECT_EQ(MeshRenderer::allMeshRenderers(), (std::vector<MeshRenderer*>{r[5], g, r[1], copy, r[0]}));
    copy->setEnabled(false);
    r[2]->setEnabled(true);
    EXPECT_EQ(MeshRenderer::allMeshRenderers(), (std::vector<MeshRenderer*>{r[5], g, r[1], r[0], r[2]}));
}

TEST_F(MeshRendererTest, OutlineFollowsTheRenderersBelowItThroughRefreshes) {
    GameObject* area = GameObject::create("Area");
    auto material = Material::create(MaterialKind::Lit, Color::hex(0xffffff), "Tile");
    auto tile = [&](const char* name) {
        GameObject* go = GameObject::create(name, area->transform());
        return go->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::HexPrism), material);
    };
    MeshRenderer* a = tile("A");
    auto* outline = area->addComponent<OutlineHighlight>();
    // The outline gathers the renderers below it as soon as it is added, without a refresh. The
    // size is asserted before any element is read, so a wrong count ends the test instead of
    // indexing past the end.
    ASSERT_EQ(outline->renderers().size(), 1u);
    // Hidden tiles stay outlined; a steady refresh keeps the list.
    a->gameObject()->setActive(false);
    outline->refresh();
    ASSERT_EQ(outline->renderers().size(), 1u);
    EXPECT_EQ(outline->renderers()[0].get(), a);
    // New tiles, tiles moved away and destroyed tiles show at the next refresh.
    MeshRenderer* b = tile("B");
    outline->refresh();
    ASSERT_EQ(outline->renderers().size(), 2u);
    EXPECT_EQ(outline->renderers()[1].get(), b);
    a->transform()->setParent(nullptr);
    outline->refresh();
    ASSERT_EQ(outline->renderers().size(), 1u);
    EXPECT_EQ(outline->renderers()[0].get(), b);
    Object::destroyImmediate(b->gameObject());
    outline->refresh();
    EXPECT_TRUE(outline->renderers().empty());
    tile("C");
    // A list that has become empty must still pick up new tiles.
    outline->refresh();
    EXPECT_EQ(outline->renderers().size(), 1u);
}

TEST_F(MeshRendererTest, RenderSettingsStartFreshInANewProcess) {
    RenderSettings::setSkybox(Material::create(MaterialKind::Sky));
    RenderSettings::setFog(true);
    RenderSettings::setFogColor(Color::hex(0x123456));
    RenderSettings::setAmbientSkyColor(Color::white());
    // Each value was first moved away from its default, so a setting that survives the reset shows
    // up.
    ProcessState::reset();
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_NE(RenderSettings::ambientSkyColor(), Color::white());
}

}  // namespace
