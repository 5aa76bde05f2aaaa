/*
 * Exercises one soldier at a time, from creation through run, contact, death, cheering and idle
 * breathing. Tests place copies of a template with spawn(), which also hands them to a Driver that
 * calls updateMove() on every physics step, so advancing the runtime's frames is what makes
 * soldiers move and meet. Results are read back from the soldier's public fields, its body
 * velocity, its tweens and the shared set Character::allChars. Frames run at 60 a second, and the
 * waits in the tests are chosen against that rate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/army/IdleCharactersAnim.h"
#include "game/army/VFXManager.h"
#include "tests/game/army/ArmyFixture.h"

using namespace engine;
using namespace game;

namespace armytest {
namespace {

// Runs the given soldiers every physics step, as a formation does in the fight.
class Driver : public Cloneable<Driver> {
public:
    std::vector<Ref<Character>> soldiers;

protected:
    // Hidden, dead and destroyed soldiers are skipped here, so a soldier that has fallen gets no
    // further movement step from the tests, even while its fling is still playing.
    void fixedUpdate() override {
        for (auto& c : soldiers)
            if (c && c->gameObject()->activeInHierarchy() && !c->isDead)
                c->updateMove(Time::fixedDeltaTime());
    }
};

class CharacterTest : public ArmyTest {
protected:
    Driver* driver = nullptr;

    void SetUp() override {
        ArmyTest::SetUp();
        driver = GameObject::create("Driver")->addComponent<Driver>();
    }

    // Copies the first template of the chosen side and sets lives by hand, so a test can give any
    // count to the same kind of soldier. The soldier joins the driver's list but stands still
    // until the test calls startMove().
    Character* spawn(bool isPlayer, Vec3 pos, int32_t lives) {
        const auto& templates = isPlayer ? lib.playerSoldiers : lib.aiSoldiers;
        Character* c = Object::instantiate(templates[0]->getComponent<Character>());
        c->transform()->setPosition(pos);
        c->gameObject()->setActive(true);
        c->lives = lives;
        c->isPlayer = isPlayer;
        driver->soldiers.emplace_back(c);
        return c;
    }

    // A pool-backed effect manager with the two burst ids.
    void makeEffects() {
        // The effect objects are made as children before the manager component is added, so they
        // already exist whenever it looks for them. They don't loop or play by themselves; a burst
        // appears only when a death asks for it.
        GameObject* go = GameObject::create("VFXManager");
        for (const char* id : {"PlayerKillVFX", "AIKillVFX"}) {
            auto* ps = GameObject::create(id, go->transform())->addComponent<ParticleSystem>();
            ps->isLooping = false;
            ps->isPlayOnAwake = false;
            ps->duration = 0.2f;
            ps->burstCount = 4;
            ps->rateOverTime = 0.f;
            ps->startLifetime = 0.3f;
        }
        go->addComponent<VFXManager>();
    }
};

TEST_F(CharacterTest, CreationMakesTheBodyKinematicAndJoinsTheSetUntilDestroyed) {
    // The set is compared with its size before the spawn, because soldiers from the set-up may
    // already be in it.
    size_t before = Character::allChars.size();
    Character* c = spawn(true, {0, 0, 0}, 1);
    EXPECT_EQ(Character::allChars.size(), before + 1);
    ASSERT_TRUE(c->body);
    EXPECT_TRUE(c->body->isKinematic());
    EXPECT_EQ(c->initLocSc, lib.playerSoldiers[0]->transform()->localScale());
    EXPECT_GE(c->animOffset, 0.f);
    EXPECT_LE(c->animOffset, 2.f * math::kPi);
    // No enemy layer is chosen at creation; -1 stands until startMove() sets it from the side the
    // soldier is on.
    EXPECT_EQ(c->enemyLayer, -1);

    // A copy of a soldier that already ran its creation step is a soldier of its own.
    Character* copy = Object::instantiate(c);
    EXPECT_EQ(Character::allChars.size(), before + 2);
    // Immediate destruction lets the next line check the set without running a frame.
    Object::destroyImmediate(copy->gameObject());
    EXPECT_EQ(Character::allChars.size(), before + 1);
}

TEST_F(CharacterTest, TheRunGoesStraightThenTurnsToTheMiddleAndFinallyToTheCentre) {
    for (bool isPlayer : {true, false}) {
        SCOPED_TRACE(isPlayer ? "player" : "computer");
        // The player's side is -z, the computer's +z; far out, so that the centre is still ahead
        // when the last phase begins.
        const float ahead = isPlayer ? 1.f : -1.f;
        // At 20 units a second the soldier covers less than 80 of its 200 units before the last
        // check: at most about 1.2 s to the half-way point, then 2.5 s more, plus the short delay.
        Character* c = spawn(isPlayer, {60.f, 0.f, -200.f * ahead}, 1);
        c->startMove(0.1f);
        EXPECT_EQ(c->gameObject()->layer(), Layers::nameToLayer(isPlayer ? "PlayerChar" : "AIChar"));
        EXPECT_EQ(c->enemyLayer, Layers::nameToLayer(isPlayer ? "AIChar" : "PlayerChar"));
        EXPECT_FALSE(c->body->isKinematic());
        EXPECT_GE(c->timeToForceCenterMove, 1.36f - 1e-4f);
        EXPECT_LE(c->timeToForceCenterMove, 2.38f + 1e-4f);
        float wait = c->timeToForceCenterMove;
        // A repeated start must leave the first one untouched. Had the 5 s delay replaced the 0.1
        // s one, the soldier would also still be standing at the velocity check below.
        c->startMove(5.f);
        EXPECT_FLOAT_EQ(c->timeToForceCenterMove, wait) << "started once";

        // Waiting out the delay: the body stays where it is.
        rt.frames(5);
        // Five frames are about 0.083 s, just short of the 0.1 s delay; the four that follow bring
        // it to 0.15 s, so the run has begun.
        EXPECT_NEAR(c->transform()->position().z, -200.f * ahead, 1e-4f);
        rt.frames(4);
        // Straight ahead at first, at full speed.
        Vec3 v = c->body->velocity();
        EXPECT_GT(v.z * ahead, 19.f);
        EXPECT_NEAR(glm::length(v), 20.f, 0.5f);
        // Half way: the blend of straight ahead and the middle line, 5 units further ahead.
        ASSERT_TRUE(rt.runUntil([&] { return c->timeStartMoveElapsed >= 0.5f * wait; }, 3.f));
        // The share t of the wait that has passed weights the two directions. With t = 0.5 and the
        // player at x = 60, the middle direction is about (-0.997, 0, 0.083), so the expected
        // velocity is about (-10, 0, 10.8): slower than 20, since the blend isn't normalised
        // again.
        float t = c->timeStartMoveElapsed / wait;
        Vec3 p = c->transform()->position();
        Vec3 middle = math::normalized(Vec3(-p.x, p.y, 5.f * ahead));
        Vec3 blend = 20.f * (t * middle + (1.f - t) * Vec3(0.f, 0.f, ahead));
        EXPECT_NEAR(c->body->velocity().x, blend.x, 0.3f);
        EXPECT_NEAR(c->body->velocity().z, blend.z, 0.3f);
        // Later heading for the origin.
        rt.seconds(2.5f);
        // Half the wait plus 2.5 s is more than the longest wait of 2.38 s, so the last phase has
        // begun whatever random wait was drawn.
        p = c->transform()->position();
        Vec3 toCentre = math::normalized(-p) * 20.f;
        EXPECT_NEAR(c->body->velocity().x, toCentre.x, 0.5f);
        EXPECT_NEAR(c->body->velocity().z, toCentre.z, 0.5f);
        // The driver's list is emptied along with the soldier, so the second pass, for the other
        // side, drives only its own soldier.
        driver->soldiers.clear();
        Object::destroyImmediate(c->gameObject());
    }
}

TEST_F(CharacterTest, LivesAreTradedOnceOnContactAndOnlyOnceTheRunHasStarted) {
    // Not started: both bodies dynamic and overlapping, yet nobody takes a contact.
    Character* a = spawn(true, {0, 0, 0}, 1);
    Character* b = spawn(false, {0.3f, 0, 0}, 1);
    // Layers and dynamic bodies are set by hand, the way startMove() would leave them, so the
    // missing start is the only thing that can hold back the trade.
    a->gameObject()->setLayer(Layers::nameToLayer("PlayerChar"));
    b->gameObject()->setLayer(Layers::nameToLayer("AIChar"));
    a->body->setIsKinematic(false);
    b->body->setIsKinematic(false);
    rt.frames(10);
    EXPECT_FALSE(a->isDead);
    EXPECT_FALSE(b->isDead);
    // The pair is removed so it can't take part in the later trades. Those also stand 40 units
    // apart in x to keep them from mixing.
    Object::destroyImmediate(a->gameObject());
    Object::destroyImmediate(b->gameObject());

    // Equal lives: both fall.
    Character* p = spawn(true, {20, 0, -2}, 3);
    Character* q = spawn(false, {20, 0, 2}, 3);
    p->startMove(0.f);
    q->startMove(0.f);
    ASSERT_GE(framesUntil([&] { return p->isDead || q->isDead; }, 300), 0);
    EXPECT_TRUE(p->isDead);
    EXPECT_TRUE(q->isDead);
    // Dying leaves the lives field as it was. Code that adds up the strength of an army must
    // therefore check isDead as well, and not rely on lives being zero.
    EXPECT_EQ(p->lives, 3);

    // Forty lives against three singles in a row.
    Character* hero = spawn(true, {-20, 0, -4}, 40);
    // The singles stand 1.5 apart, so the hero meets them one after another. Each trade takes the
    // smaller count from both: 40 - 1 - 1 - 1 = 37.
    std::vector<Character*> singles = {spawn(false, {-20, 0, 0}, 1), spawn(false, {-20, 0, 1.5f}, 1),
                                       spawn(false, {-20, 0, 3}, 1)};
    hero->startMove(0.f);
    for (Character* s : singles) s->startMove(0.f);
    ASSERT_GE(
        framesUntil([&] { return singles[0]->isDead && singles[1]->isDead && singles[2]->isDead; }, 600), 0);
    EXPECT_FALSE(hero->isDead);
    EXPECT_EQ(hero->lives, 37);
    rt.seconds(1.f);
    EXPECT_EQ(hero->lives, 37) << "the dead never trade again";
}

TEST_F(CharacterTest, AWaitingSoldierDoesNotRunButCanBeHit) {
    Character* waiting = spawn(true, {0, 0, -2}, 5);
    Character* runner = spawn(false, {0, 0, 3}, 1);
    // A 30 s delay far outlasts the 300 frames (5 s) allowed below, so the soldier is certain to
    // be still waiting when the runner arrives. It pays one life for the runner's one: 5 - 1 = 4.
    waiting->startMove(30.f);
    runner->startMove(0.f);
    ASSERT_GE(framesUntil([&] { return runner->isDead; }, 300), 0);
    EXPECT_EQ(waiting->lives, 4);
    EXPECT_FALSE(waiting->isDead);
    EXPECT_GT(waiting->delayStartMove, 0.f);
}

TEST_F(CharacterTest, DeathEitherFlingsTheSoldierOrBurstsItThroughThePool) {
    makeEffects();
    int flung = 0, burst = 0;
    for (int i = 0; i < 40; ++i) {
        // Soldiers alternate between the sides to cover both effect names, and stand 3 units apart
        // so that each burst can be matched to its soldier by position.
        Character* c = spawn(i % 2 == 0, {float(i) * 3.f, 0.f, 0.f}, 1);
        Vec3 at = c->transform()->position();
        c->kill();
        // The second call must do nothing; a soldier can be hit again in the step in which it
        // dies.
        c->kill();
        EXPECT_TRUE(c->isDead);
        // Which death is played varies from soldier to soldier. A flung one stays active while its
        // tween carries it, and a burst one is hidden at once, so the active flag tells them
        // apart.
        if (c->gameObject()->activeSelf()) {
            ++flung;
            EXPECT_FALSE(c->enabled());
            EXPECT_TRUE(c->body->isKinematic());
            EXPECT_TRUE(tween::isTweening(c->transform()));
        } else {
            ++burst;
            // The effect stands 0.2 above the feet, scaled by 0.8.
            bool found = false;
            // Only active root objects are searched, so the originals under VFXManager don't
            // count. Bursts of earlier soldiers may still be playing, which is why the position
            // has to match too.
            for (GameObject* root : SceneManager::activeScene().rootGameObjects()) {
                if (!root->activeSelf() || root->name() != (c->isPlayer ? "PlayerKillVFX" : "AIKillVFX"))
                    continue;
                if (glm::length(root->transform()->position() - (at + Vec3(0.f, 0.2f, 0.f))) > 1e-4f)
                    continue;
                found = true;
                EXPECT_NEAR(root->transform()->localScale().x, 0.8f, 1e-5f);
            }
            EXPECT_TRUE(found) << i;
        }
        rt.frames(1);
    }
    EXPECT_GT(flung, 0);
    // Bursts are meant to be the more common death, and forty soldiers are enough for both kinds
    // to show up.
    EXPECT_GT(burst, flung);
    // A fling ends with the soldier hidden far away.
    rt.seconds(2.2f);
    // The set also holds living soldiers and may hold empty references, so both are passed over.
    for (const auto& ref : Character::allChars) {
        if (ref && ref->isDead) {
            EXPECT_FALSE(ref->gameObject()->activeSelf());
        }
    }
}

// A flung soldier never flies towards the main camera, so it never fills the view as a blob.
TEST_F(CharacterTest, FlungSoldiersFlyAwayFromTheCamera) {
    makeEffects();
    GameObject* camObject = GameObject::create("Main Camera");
    camObject->setTag("MainCamera");
    camObject->addComponent<engine::Camera>();
    camObject->transform()->setPosition({0.f, 56.f, -68.f});
    int flung = 0;
    // Only flung soldiers are of use here and they are the rarer kind, hence sixty tries for more
    // than three flights.
    for (int i = 0; i < 60; ++i) {
        Character* c = spawn(i % 2 == 0, {float(i % 6) * 3.f - 8.f, 0.f, -10.f}, 1);
        Vec3 at = c->transform()->position();
        c->kill();
        if (!c->gameObject()->activeSelf()) continue;
        ++flung;
        // Half way through the flight it is already farther from the camera in the ground plane.
        rt.seconds(0.5f);
        Vec3 now = c->transform()->position();
        Vec3 cam = camObject->transform()->position();
        // Height is left out, because a soldier thrown upwards could come nearer to a camera at
        // height 56 even while flying away from it over the ground.
        EXPECT_GT(glm::length(Vec2(now.x - cam.x, now.z - cam.z)), glm::length(Vec2(at.x - cam.x, at.z - cam.z)))
            << i;
    }
    EXPECT_GT(flung, 3);
}

TEST_F(CharacterTest, CheeringStartsOnceAndPulsesIgnoreRepeats) {
    Character* c = spawn(true, {0, 0, 0}, 1);
    Vec3 s = c->transform()->localScale();
    c->startCheers();
    EXPECT_TRUE(c->isCheering);
    EXPECT_TRUE(c->body->isKinematic());
    // The squash to 0.7 of the height is applied inside startCheers() itself, as no frame has run
    // yet.
    EXPECT_NEAR(c->transform()->localScale().y, 0.7f * s.y, 1e-5f);
    c->startCheers();
    // killTarget() returns how many tweens it stopped. Cheering runs two on the transform, so a
    // repeat that started again would raise the count.
    EXPECT_EQ(tween::killTarget(c->transform()), 2);

    Character* e = spawn(true, {10, 0, 0}, 1);
    e->startCollectFeedback();
    e->startCollectFeedback();
    // The pulse tween is registered on the Character and not on its transform, so it has to be
    // looked up and killed by that target.
    EXPECT_EQ(tween::killTarget(e), 1);

    Character* d = spawn(true, {5, 0, 0}, 1);
    d->startCollectFeedback();
    EXPECT_TRUE(d->collectFeedbackIsActive());
    // A pulse resets the breathing phase to zero, so breathing afterwards resumes from the rest
    // scale's side of the wave and not from a random point.
    EXPECT_EQ(d->animOffset, 0.f);
    rt.seconds(0.3f);
    EXPECT_FALSE(d->collectFeedbackIsActive());
    EXPECT_NEAR(d->transform()->localScale().y, d->initLocSc.y, 1e-5f);
}

TEST_F(CharacterTest, BreathingSwellsOnlyIdleShownSoldiers) {
    IdleCharactersAnim::CreateOnStartup();
    Character* idle = spawn(true, {0, 0, 0}, 1);
    Character* moving = spawn(true, {5, 0, 0}, 1);
    Character* dead = spawn(true, {10, 0, 0}, 1);
    Character* pulsing = spawn(true, {15, 0, 0}, 1);
    Character* hidden = spawn(true, {20, 0, 0}, 1);
    // Once started, a soldier counts as moving even while its delay still runs. The 100 s delay
    // keeps it in place, so only its scale matters.
    moving->startMove(100.f);
    // The flag is set directly, because kill() would start a fling or a burst and change more than
    // the test wants to look at.
    dead->isDead = true;
    hidden->gameObject()->setActive(false);
    rt.frames(1);
    pulsing->startCollectFeedback();
    Vec3 rest = idle->initLocSc;
    rt.frames(3);
    // Mid-pulse the punch owns the scale: breathing would keep x at rest.
    EXPECT_GT(std::fabs(pulsing->transform()->localScale().x - rest.x), 1e-3f);
    rt.frames(17);
    auto* anim = GameObject::find("IdleCharactersAnim")->getComponent<IdleCharactersAnim>();
    // The phase grows by 2 per second, and 1 + 3 + 17 = 21 frames make it 0.7. With an offset of 0
    // the height would be rest.y * (1 + 0.1 * sin 0.7), about 1.064 times the rest height.
    float expectY = rest.y + rest.y * 0.1f * std::sin(idle->animOffset + anim->animVal);
    EXPECT_NEAR(idle->transform()->localScale().y, expectY, 1e-5f);
    EXPECT_NEAR(idle->transform()->localScale().x, rest.x, 1e-6f);
    EXPECT_NEAR(anim->animVal, 2.f * 21.f / 60.f, 1e-4f);
    for (Character* c : {moving, dead, hidden}) EXPECT_EQ(c->transform()->localScale(), rest);
}

TEST_F(CharacterTest, TheBreathingObjectIsCreatedOnceAfterTheFirstSceneLoad) {
    SceneManager::registerScene(0, "first", "scenes/first", [](SceneBuild&) {});
    SceneManager::loadScene(0);
    rt.frames(2);
    // The second load must neither remove the object nor add another, so it is counted in the
    // persistent scene, which outlives scene changes.
    SceneManager::loadScene(0);
    rt.frames(2);
    int found = 0;
    for (GameObject* root : SceneManager::persistentScene().rootGameObjects())
        if (root->name() == "IdleCharactersAnim" && root->getComponent<IdleCharactersAnim>()) ++found;
    EXPECT_EQ(found, 1);
    // The registered scenes are cleared so that they don't carry over into later tests.
    SceneManager::clearRegisteredScenes();
}

}  // namespace
}  // namespace armytest
