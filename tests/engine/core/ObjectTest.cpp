/*
 * Exercises cloning, deferred and immediate destruction, lookup and the transform hierarchy of
 * game objects. Test components append an entry to a shared log from their hooks, so comparing the
 * log with an expected vector checks the order of the hooks as well as their number. The fixture
 * empties the log before each test, and some tests empty it again once their set-up has added
 * entries of its own. A deferred destroy shows its effect only after the runtime has run a frame.
 */
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

// Entries have the form hook:object name and stand in call order. The log outlives each fixture,
// so without the clear in SetUp one test's entries would reach the next.
std::vector<std::string> log;

class Linker : public Cloneable<Linker> {
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    std::vector<Ref<Transform>> many;
    int value = 0;

protected:
    void awake() override { log.push_back("awake:" + gameObject()->name()); }
    void onDisable() override { log.push_back("disable:" + gameObject()->name()); }
    void onDestroy() override { log.push_back("destroy:" + gameObject()->name()); }
    // Hands over each reference so that a clone can swap those pointing into the copied hierarchy
    // for their counterparts. A reference missing here would go on pointing at the original's
    // objects. The plain value needs no entry.
    void remapRefs(RefRemap& map) override {
        map(inside);
        map(outside);
        map(many);
    }
};

// Asks for its own object's destruction while addComponent is still running. This relies on
// destroy being deferred: the object has to outlive the call that woke it.
class SelfDestroyer : public Cloneable<SelfDestroyer> {
protected:
    void awake() override { Object::destroy(gameObject()); }
};

class ObjectTest : public testsupport::EngineTest {
protected:
    void SetUp() override { log.clear(); }
};

TEST_F(ObjectTest, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* outsider = GameObject::create("Outsider");
    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", root->transform());
    auto* link = root->addComponent<Linker>();
    link->inside = child;
    link->outside = outsider;
    // One entry inside the copied hierarchy and one outside it, so the vector has to be remapped
    // element by element.
    link->many = {child->transform(), outsider->transform()};
    link->value = 7;
    root->transform()->setPosition({1, 2, 3});

    GameObject* copy = Object::instantiate(root);
    auto* copyLink = copy->getComponent<Linker>();
    ASSERT_NE(copyLink, nullptr);
    // An assertion rather than an expectation, because child(0) below needs a child to exist.
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyChild = copy->transform()->child(0)->gameObject();
    EXPECT_NE(copyChild, child);
    EXPECT_EQ(copyLink->inside.get(), copyChild);
    EXPECT_EQ(copyLink->outside.get(), outsider);
    EXPECT_EQ(copyLink->many[0].get(), copyChild->transform());
    EXPECT_EQ(copyLink->many[1].get(), outsider->transform());
    EXPECT_EQ(copyLink->value, 7);
    EXPECT_EQ(copy->transform()->position(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->name(), "Root");
    // The original is untouched.
    EXPECT_EQ(link->inside.get(), child);
}

TEST_F(ObjectTest, InstantiateComponentReturnsTheCopysCounterpart) {
    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", root->transform());
    auto* link = child->addComponent<Linker>();
    GameObject* parent = GameObject::create("Parent");
    // The link sits on Child, so Child is what gets cloned, and the result is the Linker on the
    // new object, placed under Parent.
    Linker* copy = Object::instantiate(link, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, link);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
}

TEST_F(ObjectTest, InactiveOriginalGivesInactiveCopyThatAwakesOnActivation) {
    GameObject* tmpl = GameObject::create("Tmpl");
    tmpl->addComponent<Linker>();
    tmpl->setActive(false);
    // Adding the component to an active object has already logged an awake, and switching it off
    // logs too. Both are dropped so that the log shows the copy alone.
    log.clear();
    GameObject* copy = Object::instantiate(tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(log.empty());
    copy->setActive(true);
    EXPECT_EQ(log, std::vector<std::string>{"awake:Tmpl"});
}

TEST_F(ObjectTest, RefGoesNullOnlyWhenTheDeferredDestroyHappens) {
    GameObject* go = GameObject::create("Doomed");
    go->addComponent<Linker>();
    Ref<GameObject> ref(go);
    Ref<Linker> comp(go->getComponent<Linker>());
    Object::destroy(go);
    // destroy has only marked the object so far: references still resolve, and isDestroying tells
    // the two states apart.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go->isDestroying());
    // From here on the object may be asked about only through the references, since go no longer
    // points to a live object.
    rt.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(comp);
    EXPECT_EQ(log, (std::vector<std::string>{"awake:Doomed", "disable:Doomed", "destroy:Doomed"}));
}

TEST_F(ObjectTest, DestroyRunsHooksChildrenFirstAndDestroyImmediateIsAtOnce) {
    GameObject* parent = GameObject::create("P");
    parent->addComponent<Linker>();
    GameObject* child = GameObject::create("C", parent->transform());
    child->addComponent<Linker>();
    Ref<GameObject> childRef(child);
    log.clear();
    Object::destroyImmediate(parent);
    EXPECT_FALSE(childRef);
    // Each object finishes its disable and destroy pair before the next one starts, and the child
    // goes before its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"disable:C", "destroy:C", "disable:P", "destroy:P"}));
}

TEST_F(ObjectTest, DestroyingDuringAwakeTakesEffectAtFrameEnd) {
    GameObject* go = GameObject::create("Self");
    go->addComponent<SelfDestroyer>();
    Ref<GameObject> ref(go);
    EXPECT_TRUE(ref);
    rt.frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::create("G");
    auto* l = go->addComponent<Linker>();
    Ref<Linker> ref(l);
    Object::destroy(l);
    rt.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->getComponent<Linker>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(ObjectTest, FindSeesActiveObjectsOnlyAndComponentsInChildrenOnRequest) {
    GameObject* root = GameObject::create("Root");
    GameObject* hidden = GameObject::create("Hidden", root->transform());
    hidden->addComponent<Linker>();
    hidden->setActive(false);
    EXPECT_EQ(GameObject::find("Root"), root);
    EXPECT_EQ(GameObject::find("Hidden"), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Linker>(), nullptr);
    EXPECT_NE(root->getComponentInChildren<Linker>(true), nullptr);
    // The root's own Transform counts too: two with the inactive child, one without.
    EXPECT_EQ(root->getComponentsInChildren<Transform>(true).size(), 2u);
    EXPECT_EQ(root->getComponentsInChildren<Transform>(false).size(), 1u);
}

TEST_F(ObjectTest, TransformHierarchyKeepsWorldPoseWhenReparenting) {
    GameObject* a = GameObject::create("A");
    a->transform()->setPosition({10, 0, 0});
    a->transform()->setRotation(math::euler(0, 90, 0));
    a->transform()->setLocalScale({2, 2, 2});
    GameObject* b = GameObject::create("B");
    b->transform()->setPosition({10, 0, 5});
    b->transform()->setParent(a->transform());
    EXPECT_NEAR(glm::distance(b->transform()->position(), Vec3(10, 0, 5)), 0.f, 1e-4f);
    // +z of B's world position is -x in A's rotated, doubled frame.
    Vec3 local = b->transform()->localPosition();
    // B lies (0, 0, 5) from A in the world. Undoing the 90 degree turn gives (-5, 0, 0), and
    // undoing the scale of 2 gives -2.5.
    EXPECT_NEAR(local.x, -2.5f, 1e-4f);
    EXPECT_NEAR(local.z, 0.f, 1e-4f);
    EXPECT_NEAR(b->transform()->lossyScale().x, 1.f, 1e-5f);
    // Left-handed, y up: turning 90 degrees about y turns forward into right.
    EXPECT_NEAR(glm::distance(a->transform()->forward(), Vec3(1, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(a->transform()->right(), Vec3(0, 0, -1)), 0.f, 1e-5f);
    // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
    // (12, 0, 0).
    Vec3 p = a->transform()->transformPoint({0, 0, 1});
    EXPECT_NEAR(glm::distance(p, Vec3(12, 0, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(a->transform()->inverseTransformPoint(p), Vec3(0, 0, 1)), 0.f, 1e-4f);
    // With false the local values are kept instead of the world pose, so the former local position
    // is now the world position. B joins the roots behind A, at index 1.
    b->transform()->setParent(nullptr, false);
    EXPECT_NEAR(glm::distance(b->transform()->position(), local), 0.f, 1e-4f);
    EXPECT_EQ(b->transform()->siblingIndex(), 1);
}

TEST_F(ObjectTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 90 - 1, 5), Vec3(0, 180, 0), Vec3(45, 0, 270)}) {
        Vec3 back = math::eulerAngles(math::euler(e));
        // Compares the rotations and not the angles, because different angles can describe one
        // rotation: 350 and -10 about x are the same turn.
        EXPECT_LT(math::angle(math::euler(back), math::euler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

}  // namespace
