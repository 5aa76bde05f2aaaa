/*
 * Checks that tweens on components reach their targets and that a material tween ends with the
 * renderer it is tied to.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

class ComponentTweensTest : public testsupport::EngineTest {};

TEST_F(ComponentTweensTest, ReachTheirEndValues) {
    auto* cam = GameObject::create("Cam")->addComponent<Camera>();
    cam->setFieldOfView(40.f);
    auto* group = GameObject::create("G")->addComponent<CanvasGroup>();
    tween::fieldOfView(cam, 70.f, 0.5f);
    tween::fade(group, 0.f, 0.5f);
    // Running 0.1 s past the end shows that the final value is the target and stays there.
    rt.seconds(0.6f);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 70.f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
}

TEST_F(ComponentTweensTest, MaterialColourStopsWithItsRenderer) {
    GameObject* go = GameObject::create("R");
    auto* r = go->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveType::Cube));
    // The test shares ownership of the material, so its colour can still be read after the
    // renderer is gone.
    std::shared_ptr<Material> m = r->material();
    m->setColor(Color::black());
    tween::materialColor(r, m, Color::white(), 1.f).setEase(tween::Ease::Linear);
    rt.seconds(0.5f);
    EXPECT_NEAR(m->color().r, 0.5f, 0.05f);
    Object::destroy(go);
    rt.frames(1);
    Color half = m->color();
    // Half of the tween was left, so a tween still running would reach white within this second.
    rt.seconds(1.f);
    EXPECT_EQ(m->color(), half);
}

}  // namespace
