/*
 * Checks the manager that turns its particle-bearing children into effect templates and plays
 * copies of them by name. Requests are static calls that go through VFXManager::current, so a
 * manager has to exist first. Each copy carries a handler tied to its particle system; when the
 * particles are done, an unpooled copy is destroyed and a pooled one is hidden and kept for the
 * next request. The cases follow a copy through that cycle by running frames and counting root
 * objects in the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/army/VFXManager.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using namespace game;

namespace armytest {
namespace {

// Builds one manager with a short effect and a plain child. The raw pointers belong to the scene,
// so they are good only while those objects live.
class VFXManagerTest : public testsupport::EngineTest {
protected:
    VFXManager* manager = nullptr;
    GameObject* burstTemplate = nullptr;

    void SetUp() override {
        GameObject* go = GameObject::create("VFXManager");
        burstTemplate = GameObject::create("Burst", go->transform());
        burstTemplate->transform()->setLocalScale(Vec3(2.f));
        burstTemplate->transform()->setLocalEulerAngles({0.f, 30.f, 0.f});
        // The particle system may sit below the effect's root.
        auto* ps = GameObject::create("Sparks", burstTemplate->transform())->addComponent<ParticleSystem>();
        // No looping and no steady rate, so the effect ends by itself: emission stops by 0.1
        // seconds and a particle lives 0.25 more. The waits in the cases below rely on these short
        // times.
        ps->isLooping = false;
        ps->duration = 0.1f;
        ps->burstCount = 5;
        ps->rateOverTime = 0.f;
        ps->startLifetime = 0.25f;
        // A child without particles is no effect.
        GameObject::create("Plain", go->transform());
        // Added last, because the manager collects its children as it is set up; an effect created
        // after this line would not be there to find.
        manager = go->addComponent<VFXManager>();
    }

    // Looks at scene roots alone. Copies are roots while the template stays under the manager, so
    // the template is not counted.
    static int rootsNamed(const std::string& name, bool activeOnly) {
        int n = 0;
        for (GameObject* root : SceneManager::activeScene().rootGameObjects())
            if (root->name() == name && (!activeOnly || root->activeSelf())) ++n;
        return n;
    }
};

TEST_F(VFXManagerTest, ChildrenWithParticlesBecomeHiddenEffectsAndUnknownIdsPlayNothing) {
    EXPECT_EQ(VFXManager::current.get(), manager);
    ASSERT_EQ(manager->vfxsData.size(), 1u);
    ASSERT_TRUE(manager->vfxsData.contains("Burst"));
    const VFXManagerVFX& fx = *manager->vfxsData.at("Burst");
    EXPECT_EQ(fx.vfxBaseObj.get(), burstTemplate);
    EXPECT_FALSE(burstTemplate->activeSelf());
    EXPECT_EQ(fx.vfxBasePs->gameObject()->name(), "Sparks");
    // The handler sits on the effect's root even though the particles are one level down.
    EXPECT_EQ(burstTemplate->getComponent<VFXManagerPSHandler>(), fx.vfxManagerPSHandler.get());

    EXPECT_EQ(VFXManager::SetAt("Plain", Vec3(0.f)), nullptr);
    EXPECT_EQ(VFXManager::SetWithPoolAt("Missing", Vec3(0.f)), nullptr);
    EXPECT_EQ(rootsNamed("Burst", false), 0);

    // With its manager gone, a request for a known id gives null instead of reaching a destroyed
    // object.
    Object::destroyImmediate(manager->gameObject());
    EXPECT_EQ(VFXManager::SetWithPoolAt("Burst", Vec3(0.f)), nullptr);
}

TEST_F(VFXManagerTest, AnUnpooledCopyPlaysWhereAskedAndIsDestroyedOnceDone) {
    GameObject* copy = VFXManager::SetAt("Burst", {3.f, 1.f, 2.f});
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, burstTemplate);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), Vec3(3.f, 1.f, 2.f));
    auto* handler = copy->getComponent<VFXManagerPSHandler>();
    // The copy's handler must refer to the copy and its own particles. If it still pointed at the
    // template, finishing would act on the wrong object.
    EXPECT_EQ(handler->mainObj.get(), copy);
    EXPECT_EQ(handler->ps->gameObject()->transform()->parent(), copy->transform());
    rt.frames(1);
    EXPECT_TRUE(handler->ps->isAlive());
    // Ref turns false when its object is destroyed, where a raw pointer would dangle. Even if
    // particles last until 0.35 seconds and the check comes half a second later, 1.1 seconds is
    // enough.
    Ref<GameObject> watched(copy);
    rt.seconds(1.1f);
    EXPECT_FALSE(watched);
    EXPECT_TRUE(manager->vfxsData.at("Burst")->pool.empty());
}

TEST_F(VFXManagerTest, PooledCopiesReturnWithinHalfASecondAndComeBackWithTheTemplatesPose) {
    GameObject* a = VFXManager::SetWithPoolAt("Burst", {0.f, 0.f, 0.f});
    GameObject* b = VFXManager::SetWithPoolAt("Burst", {5.f, 0.f, 0.f});
    ASSERT_NE(a, b);
    // Changes the pose on purpose, so that the reuse below can show it is reset.
    a->transform()->setLocalScale(a->transform()->localScale() * 0.8f);
    a->transform()->setLocalEulerAngles({10.f, 0.f, 0.f});
    ParticleSystem* ps = a->getComponent<VFXManagerPSHandler>()->ps.get();
    const auto& pool = manager->vfxsData.at("Burst")->pool;

    float diedAt = -1.f;
    float pooledAt = -1.f;
    // Gives up after 120 frames, two seconds. Both times are taken once per frame, the first when
    // the particles die and the second when the copy shows up in the pool.
    for (int i = 0; i < 120 && pooledAt < 0.f; ++i) {
        rt.frames(1);
        if (diedAt < 0.f && !ps->isAlive()) diedAt = Time::time();
        for (const auto& p : pool)
            if (p.get() == a) pooledAt = Time::time();
    }
    ASSERT_GE(diedAt, 0.f);
    ASSERT_GE(pooledAt, 0.f);
    EXPECT_GE(pooledAt - diedAt, 0.f);
    // The handler may notice the end late, but by no more than half a second.
    EXPECT_LE(pooledAt - diedAt, 0.5f + 1e-4f);
    EXPECT_FALSE(a->activeSelf());
    // Leaves time for b to return too. Two roots in total then means that both were kept and
    // nothing else was created.
    rt.seconds(0.6f);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(rootsNamed("Burst", false), 2);

    // Oldest first, with the template's rotation and scale again.
    GameObject* again = VFXManager::SetWithPoolAt("Burst", {1.f, 2.f, 3.f});
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->position(), Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(again->transform()->localScale(), burstTemplate->transform()->localScale());
    // Compared with a tolerance, since angles can pick up rounding errors when they are stored as
    // a rotation.
    EXPECT_LT(
        glm::length(again->transform()->localEulerAngles() - burstTemplate->transform()->localEulerAngles()),
        1e-3f);
    EXPECT_EQ(pool.size(), 1u);
    rt.frames(1);
    EXPECT_TRUE(ps->isAlive()) << "played afresh";
    EXPECT_EQ(rootsNamed("Burst", false), 2);
}

TEST_F(VFXManagerTest, APrewarmedPoolServesTheFirstRequestsWithoutNewCopies) {
    GameObject* go = GameObject::create("Prewarmed");
    // Inactive until poolPrewarm is set, because the pool is filled when the manager wakes up.
    go->setActive(false);
    auto* ps = GameObject::create("Spark", go->transform())->addComponent<ParticleSystem>();
    ps->isLooping = false;
    ps->burstCount = 3;
    ps->maxParticles = 10;
    auto* warm = go->addComponent<VFXManager>();
    warm->poolPrewarm = 2;
    go->setActive(true);
    const auto& pool = warm->vfxsData.at("Spark")->pool;
    ASSERT_EQ(pool.size(), 2u);
    for (const auto& copy : pool) {
        EXPECT_FALSE(copy->activeSelf());
        // Prewarmed copies must wait without having emitted, or a first use would show leftover
        // particles.
        EXPECT_EQ(copy->getComponent<ParticleSystem>()->particleCount(), 0);
    }
    // Noted before the request, which takes the copy out of the pool. The fixture's manager also
    // exists, so these calls show that the newer one has become current.
    GameObject* first = pool[0].get();
    EXPECT_EQ(VFXManager::SetWithPoolAt("Spark", Vec3(0.f)), first);
    EXPECT_TRUE(VFXManager::SetWithPoolAt("Spark", Vec3(0.f)));
    EXPECT_EQ(rootsNamed("Spark", false), 2);
    // Both prewarmed copies are in use by now, so the third request has to create one and the root
    // count rises from 2 to 3.
    EXPECT_TRUE(VFXManager::SetWithPoolAt("Spark", Vec3(0.f)));
    EXPECT_EQ(rootsNamed("Spark", false), 3);
}

}  // namespace
}  // namespace armytest
