/*
 * Steps a small simulated world and compares where rigid bodies end up, and how fast they move,
 * with motion worked out by hand. The tests set up bodies, advance the world and then assert on
 * transform, velocity or logged contacts. Time advances either by a fixed number of physics steps
 * or by a stretch of running time. The running tests steer a body through a component that reads
 * its target velocity at every step, so changing that target between advances redirects the body.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// Runs at a wanted velocity the way soldiers do: a velocity change every physics step.
class Runner : public Cloneable<Runner> {
public:
    Vec3 wanted{0.f};
    int fixedSteps = 0;

protected:
    void fixedUpdate() override {
        auto* rb = getComponent<Rigidbody>();
        // Adding the difference lands on the wanted velocity whatever the body did before: moving
        // at (1, 0, 0) with (3, 0, 20) wanted, it adds (2, 0, 20). Adding the wanted velocity
        // itself would speed the body up at every step.
        rb->addForce(wanted - rb->velocity(), ForceMode::VelocityChange);
        ++fixedSteps;
    }
};

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, VelocityChangeMovesTheBodyAtExactlyThatVelocity) {
    GameObject* go = soldier("Soldier", {0, 0.5f, -30}, player, false);
    auto* runner = go->addComponent<Runner>();
    runner->wanted = {3, 0, 20};
    rt.seconds(1.f);
    ASSERT_GT(runner->fixedSteps, 0);
    // The distance comes from the steps that really ran, so the test does not depend on how many
    // fit into the second. With 50 steps of 0.02 s the offset is (3, 0, 20).
    Vec3 expected =
        Vec3(0, 0.5f, -30) + runner->wanted * (float(runner->fixedSteps) * Time::fixedDeltaTime());
    EXPECT_NEAR(glm::distance(go->transform()->position(), expected), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(go->getComponent<Rigidbody>()->velocity(), runner->wanted), 0.f, 1e-5f);
    // Frozen in y despite gravity, and unturned.
    EXPECT_EQ(go->transform()->position().y, 0.5f);
    EXPECT_EQ(go->transform()->rotation(), math::identity());
}

TEST_F(RigidbodyTest, ForceModesAndConstraints) {
    struct Case {
        ForceMode mode;
        // In x, Force gives 10 * 0.02 / 2 = 0.1, Acceleration leaves out the mass for 0.2, Impulse
        // leaves out the time for 5, and VelocityChange leaves out both for 10. The frozen y
        // swallows the upward 10 and gravity alike.
        Vec3 expectedVelocity;
    };
    // Mass 2, one step of 0.02 s, force (10, 10, 0), y frozen.
    const Case cases[] = {
        {ForceMode::Force, {0.1f, 0, 0}},
        {ForceMode::Acceleration, {0.2f, 0, 0}},
        {ForceMode::Impulse, {5, 0, 0}},
        {ForceMode::VelocityChange, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = sphere("Ball", {0, 0, 0});
        auto* rb = go->addComponent<Rigidbody>();
        rb->setMass(2.f);
        rb->setConstraints(RigidbodyConstraints::FreezePositionY);
        rb->addForce({10, 10, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(glm::distance(rb->velocity(), c.expectedVelocity), 0.f, 1e-4f) << int(c.mode);
        // Gone before the next case, whose ball is created at the same spot.
        Object::destroyImmediate(go);
    }
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndIgnoreForces) {
    GameObject* go = soldier("Soldier", {0, 0, 0}, player, true);
    auto* rb = go->getComponent<Rigidbody>();
    rb->addForce({10, 0, 0}, ForceMode::VelocityChange);
    rb->setUseGravity(true);
    steps(5);
    EXPECT_EQ(go->transform()->position(), Vec3(0.f));
    go->transform()->setPosition({1, 0, 0});
    steps(1);
    // The velocity is derived from the transform's move: 1 unit in one 0.02 s step is 50 units per
    // second.
    EXPECT_NEAR(rb->velocity().x, 50.f, 1e-2f);
    EXPECT_EQ(go->transform()->position(), Vec3(1, 0, 0));
    EXPECT_NEAR(rb->position().x, 1.f, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicSoldiersTurnedDynamicAndBackKeepColliding) {
    GameObject* p = soldier("P", {0, 0, -3}, player, true);
    GameObject* a = soldier("A", {0, 0, 3}, ai, true);
    ContactLog* pl = log(p);
    ContactLog* al = log(a);
    auto* pr = p->addComponent<Runner>();
    auto* ar = a->addComponent<Runner>();
    rt.seconds(0.5f);
    EXPECT_EQ(p->transform()->position(), Vec3(0, 0, -3));

    // The fight: both turn dynamic and run at each other.
    p->getComponent<Rigidbody>()->setIsKinematic(false);
    a->getComponent<Rigidbody>()->setIsKinematic(false);
    pr->wanted = {0, 0, 10};
    ar->wanted = {0, 0, -10};
    // They start 6 units apart and close at 20 units per second, so they meet within about 0.3 s.
    ASSERT_TRUE(rt.runUntil([&] { return !pl->others.empty(); }, 2.f));
    EXPECT_EQ(pl->others, std::vector<std::string>{"A"});
    EXPECT_EQ(al->others, std::vector<std::string>{"P"});
    EXPECT_LT(p->transform()->position().z, a->transform()->position().z);

    // One turns kinematic again while they touch: the contact carries on, no new begin.
    a->getComponent<Rigidbody>()->setIsKinematic(true);
    rt.seconds(0.3f);
    EXPECT_EQ(pl->others.size(), 1u);
    EXPECT_EQ(al->others.size(), 1u);
    // The kinematic one stands; the dynamic one is held off by it.
    float az = a->transform()->position().z;
    rt.seconds(0.3f);
    EXPECT_EQ(a->transform()->position().z, az);
    EXPECT_LT(p->transform()->position().z, az - 0.7f);

    // Apart, then dynamic once more: they meet again.
    pr->wanted = Vec3(0.f);
    p->transform()->setPosition({0, 0, -3});
    // Steps with the two apart let the contact end, so that the next touch counts as a new begin.
    rt.seconds(0.2f);
    a->getComponent<Rigidbody>()->setIsKinematic(false);
    pr->wanted = {0, 0, 10};
    ASSERT_TRUE(rt.runUntil([&] { return pl->others.size() == 2; }, 2.f));
    EXPECT_EQ(al->others.size(), 2u);
}

TEST_F(RigidbodyTest, DeactivationKeepsTheBodyStateAndCopiesGetTheirOwnBody) {
    GameObject* go = sphere("Ball", {0, 0, 0});
    auto* rb = go->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({1, 2, 3});
    go->setActive(false);
    EXPECT_FALSE(rb->isInWorld());
    EXPECT_EQ(rb->velocity(), Vec3(1, 2, 3));
    go->setActive(true);
    // 50 steps of 0.02 s make one second, so without gravity the offset equals the velocity.
    steps(50);
    EXPECT_NEAR(glm::distance(go->transform()->position(), Vec3(1, 2, 3)), 0.f, 1e-4f);

    GameObject* copy = Object::instantiate(go);
    EXPECT_TRUE(copy->getComponent<Rigidbody>()->isInWorld());
    EXPECT_EQ(copy->getComponent<Rigidbody>()->velocity(), Vec3(1, 2, 3));
    EXPECT_EQ(world().objectCount(), 2);
    // A body removed from its object leaves the colliders there as static ones.
    Object::destroyImmediate(rb);
    EXPECT_EQ(world().objectCount(), 2);
    steps(10);
    EXPECT_NEAR(glm::distance(go->transform()->position(), Vec3(1, 2, 3)), 0.f, 1e-4f);
    EXPECT_EQ(go->getComponent<SphereCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(RigidbodyTest, GravityIsAWorldSetting) {
    GameObject* falling = sphere("Falling", {0, 0, 0});
    falling->addComponent<Rigidbody>();
    GameObject* floating = sphere("Floating", {5, 0, 0});
    floating->addComponent<Rigidbody>()->setUseGravity(false);
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    steps(50);
    EXPECT_NEAR(falling->getComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floating->transform()->position(), Vec3(5, 0, 0));
    Physics::setGravity({0, 0, 0});
    // Without gravity the speed already gained remains; nothing brings it back to zero.
    steps(10);
    EXPECT_NEAR(falling->getComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
}

}  // namespace
}  // namespace physicstest
