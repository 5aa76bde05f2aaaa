/*
 * Runs particle systems through simulated frames and checks when they emit, age, stop and count as
 * alive. Nearly all tests start from the same one-shot burst and then vary one thing: looping,
 * stopping, clearing, child systems, gravity or copying. A system counts as alive while it is
 * still emitting or still has particles, and parent calls reach child systems unless told
 * otherwise. The last test covers the order of the global registry.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    // A one-shot burst: 12 particles living 0.5 s in a 1 s cycle.
    ParticleSystem* makeBurst(const char* name, Transform* parent = nullptr, bool playOnAwake = true) {
        // The object is inactive while the component is set up, so a system that plays on awake
        // starts only after its settings are in place.
        GameObject* go = GameObject::create(name, parent);
        go->setActive(false);
        auto* ps = go->addComponent<ParticleSystem>();
        ps->isLooping = false;
        ps->isPlayOnAwake = playOnAwake;
        ps->duration = 1.f;
        ps->burstCount = 12;
        ps->rateOverTime = 0.f;
        ps->startLifetime = 0.5f;
        go->setActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, OneShotBurstIsAliveUntilItsCycleEndedAndItsParticlesDied) {
    ParticleSystem* ps = makeBurst("Burst");
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    rt.frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    // About 0.6 s is past the 0.5 s lifetime but short of the 1 s cycle; the next 0.5 s passes the
    // end of the cycle too.
    rt.seconds(0.6f);
    // The particles died but the cycle still runs.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isAlive());
    rt.seconds(0.5f);
    EXPECT_FALSE(ps->isAlive());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndClearEndsThem) {
    ParticleSystem* ps = makeBurst("Loop");
    ps->isLooping = true;
    rt.frames(1);
    ASSERT_EQ(ps->particleCount(), 12);

    ps->stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isAlive());
    // Stopped particles keep ageing: at 0.3 s all 12 are left, at 0.6 s they have outlived their
    // 0.5 s. Looping does not keep a stopped system alive.
    rt.seconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 12);
    rt.seconds(0.3f);
    EXPECT_FALSE(ps->isAlive());

    // Clearing a playing system keeps it emitting, so it stays alive.
    ps->play();
    rt.frames(1);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isAlive());
    ps->stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, ChildrenFollowOnlyWhenAsked) {
    ParticleSystem* parent = makeBurst("Parent", nullptr, false);
    ParticleSystem* child = makeBurst("Child", parent->transform(), false);
    ParticleSystem* hidden = makeBurst("Hidden", parent->transform(), false);
    EXPECT_FALSE(parent->isAlive());

    parent->play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    parent->stop(false, ParticleStopBehavior::StopEmittingAndClear);

    // Without an argument the call includes the children.
    parent->play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(hidden->isPlaying());
    rt.frames(1);
    // Only the parent is emptied, so whether it is alive now depends on whether the children are
    // asked.
    parent->stop(false, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->isAlive(false));
    EXPECT_TRUE(parent->isAlive(true));

    child->stop(false, ParticleStopBehavior::StopEmittingAndClear);
    // An inactive child cannot progress and does not keep its parent alive.
    hidden->gameObject()->setActive(false);
    EXPECT_FALSE(parent->isAlive());
    // Neither child plays on awake, so being alive again shows that hiding the object kept its
    // state.
    hidden->gameObject()->setActive(true);
    EXPECT_TRUE(parent->isAlive());

    parent->clear(false);
    EXPECT_EQ(hidden->particleCount(), 12);
    // Both calls are needed: stopping alone leaves the 12 particles, and clearing alone leaves a
    // playing system emitting.
    parent->stop();
    parent->clear();
    EXPECT_EQ(hidden->particleCount(), 0);
    EXPECT_FALSE(parent->isAlive());
}

TEST_F(ParticleSystemTest, ParticlesFallUnderGravityAndDrawWithinTheirRanges) {
    ParticleSystem* ps = makeBurst("Fall", nullptr, false);
    ps->transform()->setPosition({0, 10, 0});
    ps->shape = ParticleShape::Sphere;
    // With no radius and no speed, each particle starts at height 10 at rest, so gravity alone
    // explains the movement.
    ps->shapeRadius = 0.f;
    ps->startSpeed = 0.f;
    ps->startLifetime = 2.f;
    ps->startSize = FloatRange(0.2f, 0.4f);
    ps->gravityModifier = 1.f;
    ps->play();
    // The first frame emits and the other 30 age the particles by 0.5 s at 60 frames a second.
    // That gives a speed of 9.81 * 0.5, a fall of about 1.2, and 0.5 / 2 = 0.25 of the lifetime.
    rt.frames(31);
    ASSERT_EQ(ps->particleCount(), 12);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
        EXPECT_LT(p.position.y, 10.f - 1.f);
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LE(p.size, 0.4f);
        EXPECT_NEAR(p.normalizedAge(), 0.25f, 1e-4f);
    }
    // Paused time does not age scaled systems.
    Time::setTimeScale(0.f);
    rt.frames(10);
    EXPECT_NEAR(ps->particles()[0].age, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, InstantiatedCopyStartsAfreshWithTheSameSettings) {
    ParticleSystem* ps = makeBurst("Original", nullptr, false);
    ps->play();
    rt.frames(1);
    // The source is playing with 12 particles at this point, yet only its settings carry over.
    ParticleSystem* copy = Object::instantiate(ps);
    EXPECT_EQ(copy->particleCount(), 0);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->burstCount, 12);
    copy->play();
    rt.frames(1);
    EXPECT_EQ(copy->particleCount(), 12);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, RegistryKeepsEnablingOrderThroughRemovals) {
    ParticleSystem* a = makeBurst("A");
    ParticleSystem* b = makeBurst("B");
    ParticleSystem* c = makeBurst("C");
    b->gameObject()->setActive(false);
    a->setEnabled(false);
    b->gameObject()->setActive(true);
    // B left and came back while C stayed, so it now stands behind C.
    EXPECT_EQ(ParticleSystem::allParticleSystems(), (std::vector<ParticleSystem*>{c, b}));
    a->setEnabled(true);
    c->setEnabled(false);
    EXPECT_EQ(ParticleSystem::allParticleSystems(), (std::vector<ParticleSystem*>{b, a}));
}

}  // namespace
