/*
 * Checks the small helpers shared by the game code: finding objects by name, setting a layer on a
 * tree, measuring world bounds, and joining, popping and formatting values. The scene cases build
 * little object trees in the engine runtime and compare the pointers they get back. The array and
 * number case is a plain test, as it needs no scene.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/ArrayTools.h"
#include "game/common/NumberFormat.h"
#include "game/common/SceneObjectHelper.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using game::SceneObjectHelper;

namespace {

// Adds nothing to the engine fixture except a suite name of its own for these cases.
class CommonHelpersTest : public testsupport::EngineTest {};

// Two children share the name "Item" and the first created wins. "Deep" is a grandchild, so a
// direct lookup misses it, and "item" differs only in case.
TEST_F(CommonHelpersTest, ChildLookupsAreDirectExactAndFirstInOrder) {
    GameObject* root = GameObject::create("Root");
    GameObject* a = GameObject::create("Item", root->transform());
    GameObject::create("Item", root->transform());
    GameObject* mid = GameObject::create("Mid", root->transform());
    GameObject::create("Deep", mid->transform());
    EXPECT_EQ(SceneObjectHelper::getChildByName(root, "Item"), a);
    EXPECT_EQ(SceneObjectHelper::getChildByName(root, "Deep"), nullptr);
    EXPECT_EQ(SceneObjectHelper::getChildByName(root, "item"), nullptr);
    EXPECT_EQ(SceneObjectHelper::getChildComponentByName<Transform>(root, "Mid"), mid->transform());
}

TEST_F(CommonHelpersTest, SceneLookupSeesRootsOfTheActiveSceneOnly) {
    GameObject* here = GameObject::create("Here");
    Scene other = SceneManager::createScene("other");
    GameObject* there;
    {
        // While the scope lives, new objects go into the other scene without making it active.
        // "There" therefore exists but cannot be found yet.
        SceneManager::CreationScope scope(other);
        there = GameObject::create("There");
    }
    GameObject::create("Child", here->transform());
    EXPECT_EQ(SceneObjectHelper::getSceneObjectByName("Here"), here);
    EXPECT_EQ(SceneObjectHelper::getSceneObjectByName("There"), nullptr);
    EXPECT_EQ(SceneObjectHelper::getSceneObjectByName("Child"), nullptr);
    // The lookup uses whichever scene is active at the time of the call, so the same name is found
    // after the switch.
    SceneManager::setActiveScene(other);
    EXPECT_EQ(SceneObjectHelper::getSceneObjectByName("There"), there);
}

TEST_F(CommonHelpersTest, LayerIsSetOnTheWholeTree) {
    GameObject* root = GameObject::create("Root");
    GameObject* c = GameObject::create("C", root->transform());
    GameObject* d = GameObject::create("D", c->transform());
    SceneObjectHelper::SetLayerRecursively(root, 7);
    EXPECT_EQ(root->layer(), 7);
    // D is a grandchild, so this fails if the layer reaches direct children only.
    EXPECT_EQ(d->layer(), 7);
}

TEST(ArrayToolsTest, JoinPopAndNumberGroups) {
    EXPECT_EQ(game::ArrayTools::join({-1, -1, 7}, ";"), "-1;-1;7");
    EXPECT_EQ(game::ArrayTools::join({}, ";"), "");
    std::vector<int> v;
    // An empty vector gives no value; otherwise pop takes the last element, 2 from {1, 2}, and
    // shortens the vector.
    EXPECT_FALSE(game::ArrayTools::pop(v).has_value());
    v = {1, 2};
    EXPECT_EQ(game::ArrayTools::pop(v), 2);
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(game::NumberFormat::grouped(12345, " "), "12 345");
    // The sign stays outside the grouping. Groups of three count from the right, so 1200 splits
    // into 1 and 200.
    EXPECT_EQ(game::NumberFormat::grouped(-1200, " "), "-1 200");
    EXPECT_EQ(game::NumberFormat::grouped(1234567, " "), "1 234 567");
    EXPECT_EQ(game::NumberFormat::grouped(3282050, ","), "3,282,050");
    EXPECT_EQ(game::NumberFormat::grouped(999, ","), "999");
    EXPECT_EQ(game::NumberFormat::grouped(0, ","), "0");
    // The magnitude 2147483648 does not fit a 32-bit int, so dropping the sign has to happen in a
    // wider type.
    EXPECT_EQ(game::NumberFormat::grouped(-2147483648LL, ","), "-2,147,483,648");
}

}  // namespace

namespace {

TEST_F(CommonHelpersTest, WorldBoundsCoverEnabledRenderersOnly) {
    GameObject* root = GameObject::create("Root");
    auto cube = engine::Mesh::primitive(engine::PrimitiveType::Cube);
    GameObject* a = GameObject::create("A", root->transform());
    a->transform()->setPosition({10, 0, 0});
    a->addComponent<engine::MeshRenderer>(cube);
    GameObject* b = GameObject::create("B", root->transform());
    b->transform()->setPosition({-10, 0, 0});
    // Its renderer is switched off. If it counted, the box would run from -10.5 to 10.5, with
    // centre 0 and width 21 instead of 10 and 1.
    b->addComponent<engine::MeshRenderer>(cube)->setEnabled(false);
    engine::Bounds box = SceneObjectHelper::getWorldBounds(root);
    EXPECT_NEAR(box.center.x, 10.f, 1e-4f);
    EXPECT_NEAR(box.size().x, 1.f, 1e-4f);
    GameObject* empty = GameObject::create("Empty");
    empty->transform()->setPosition({5, 5, 5});
    engine::Bounds none = SceneObjectHelper::getWorldBounds(empty);
    EXPECT_EQ(none.center, engine::Vec3(0.f));
    EXPECT_EQ(none.size(), engine::Vec3(0.f));
}

}  // namespace
