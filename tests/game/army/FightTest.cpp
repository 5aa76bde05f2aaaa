/*
 * Plays whole fights between the player's and the computer's army and checks who cheers, when the
 * win effect shows and where the main camera goes. makeField() sets up camera, level flow, duel
 * and armies; StartFight() then hides the table and starts both armies, and the tests run frames
 * until an outcome shows. The static GameController and FightModeController objects link the
 * parts, so they have to be in place before a fight starts. Since every contact costs both sides
 * the same, the expected survivors are simply the difference of the two numbers.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/army/FightModeController.h"
#include "game/army/VFXManager.h"
#include "game/common/SceneObjectHelper.h"
#include "game/level/GameController.h"
#include "tests/game/army/ArmyFixture.h"

using namespace engine;
using namespace game;

namespace armytest {
namespace {

class FightTest : public ArmyTest {
protected:
    ArmyController* mine = nullptr;
    ArmyController* theirs = nullptr;
    FightModeController* fight = nullptr;
    Camera* mainCamera = nullptr;

    // The game's armies, fight mode and effects over a stand-in duel and level flow. The level
    // flow object stays inactive: the fight only needs it as the receiver of the result.
    void makeField(int32_t playerNumber, int32_t aiNumber) {
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0.f, 60.f, -80.f});
        mainCamera = cam->addComponent<Camera>();
        GameObject* flow = GameObject::create("GameController");
        // Switched off before the component is added, so the level flow doesn't start running by
        // itself; the two static fields are therefore set by hand.
        flow->setActive(false);
        GameController::current = flow->addComponent<GameController>();
        GameController::GameStarted = true;

        makeDuel(playerNumber, aiNumber);
        ArmyContent::buildSceneObjects(lib);
        mine = GameObject::find("PlayerArmy")->getComponent<ArmyController>();
        theirs = GameObject::find("AIArmy")->getComponent<ArmyController>();
        fight = FightModeController::current.get();
        rt.frames(1);
    }

    // A missing effect counts as not shown, so the tests can ask at any time.
    bool isWinShown() const { return fight->winVFX && fight->winVFX->gameObject()->activeSelf(); }

    static int64_t livingLives(const ArmyController* a) {
        // Fallen soldiers keep their lives value and may stay active while they fly off, so isDead
        // has to be checked as well. The sum is 64-bit because many large soldiers could exceed 32
        // bits.
        int64_t sum = 0;
        for (const auto& f : a->allFormations)
            for (const auto& c : f->characters())
                if (c && c->gameObject()->activeInHierarchy() && !c->isDead) sum += c->lives;
        return sum;
    }
};

TEST_F(FightTest, StartFightWithoutAFightModeDoesNothing) {
    makeDuel(10, 10);
    ArmyController* a = makeArmy(true, singleLines(1));
    // Only a duel and one army exist here, without a fight mode. The call must then leave
    // everything as it is, including the table that a real start hides.
    FightModeController::StartFight();
    FightModeController::StartFight();
    EXPECT_FALSE(a->fightStarted);
    EXPECT_TRUE(table->gameObject()->activeSelf());
}

TEST_F(FightTest, TheBiggerNumberWinsThroughTheFightAndItsArmyCheers) {
    makeField(120, 80);
    ASSERT_TRUE(fight);
    ASSERT_TRUE(fight->fightCamera);
    EXPECT_FALSE(fight->fightCamera->gameObject()->activeSelf());
    ASSERT_TRUE(fight->winVFX);
    EXPECT_FALSE(isWinShown());

    FightModeController::StartFight();
    EXPECT_TRUE(fight->fightStarted());
    EXPECT_FALSE(table->gameObject()->activeSelf());
    EXPECT_TRUE(mine->fightStarted);
    EXPECT_TRUE(theirs->fightStarted);
    // Any outcome ends the wait, so a wrong winner fails at the checks below instead of running
    // out the 30 s limit.
    ASSERT_GE(framesUntil([&] { return mine->isCheering || theirs->isCheering || isWinShown(); }, 60 * 30),
              0);
    EXPECT_TRUE(mine->isCheering);
    EXPECT_FALSE(theirs->isCheering);
    EXPECT_TRUE(isWinShown());
    EXPECT_FALSE(theirs->hasAliveChars());
    // Every contact costs both sides the same: the survivors carry the difference.
    EXPECT_EQ(livingLives(mine), 40);
    // Half a second more shows that the beaten army doesn't join in later.
    rt.frames(30);
    EXPECT_FALSE(theirs->isCheering);
}

TEST_F(FightTest, TheSmallerNumberLosesAndTheComputerCheersWithoutTheWinEffect) {
    makeField(60, 100);
    FightModeController::StartFight();
    ASSERT_GE(framesUntil([&] { return mine->isCheering || theirs->isCheering || isWinShown(); }, 60 * 30),
              0);
    EXPECT_TRUE(theirs->isCheering);
    EXPECT_FALSE(mine->isCheering);
    // The effect belongs to the player's win only; the computer's win is shown by its cheering
    // alone.
    EXPECT_FALSE(isWinShown());
    EXPECT_EQ(livingLives(theirs), 40);
}

TEST_F(FightTest, BothArmiesFallingInTheSameFrameIsAWinWithoutCheering) {
    makeField(1, 1);
    FightModeController::StartFight();
    // The wait ends as soon as one side is empty. Finding both empty straight after shows that
    // they fell in the same frame, as equal lives do.
    ASSERT_GE(framesUntil([&] { return !mine->hasAliveChars() || !theirs->hasAliveChars(); }, 60 * 20), 0);
    EXPECT_FALSE(mine->hasAliveChars());
    EXPECT_FALSE(theirs->hasAliveChars());
    // The fight mode needs a frame to notice the result. With nobody left on either side it counts
    // as a win, but there are no soldiers to cheer.
    rt.frames(1);
    EXPECT_TRUE(isWinShown());
    EXPECT_FALSE(mine->isCheering);
    EXPECT_FALSE(theirs->isCheering);
}

TEST_F(FightTest, TheCheckWaitsForTheLevelToHaveStarted) {
    // The computer has no soldiers, so the fight is decided from the start and only GameStarted
    // can hold the result back.
    makeField(5, 0);
    GameController::GameStarted = false;
    FightModeController::StartFight();
    rt.frames(10);
    EXPECT_FALSE(isWinShown());
    EXPECT_FALSE(mine->isCheering);
    GameController::GameStarted = true;
    rt.frames(1);
    EXPECT_TRUE(isWinShown());
    EXPECT_TRUE(mine->isCheering);
}

TEST_F(FightTest, TheMainCameraSwingsToTheFightViewAndThenFollowsTheFront) {
    makeField(200, 45);
    Camera* view = fight->fightCamera.get();
    view->setFieldOfView(42.f);
    // Following would turn the camera away from the fight view. With it off, the switch ends
    // exactly on the view's own rotation, which can then be compared closely.
    fight->fightCameraLooksAtForwardCharacter = false;
    FightModeController::StartFight();
    // The extra 0.1 s lets the camera tweens finish, so the end pose is compared and no tween is
    // left when the second start is checked.
    rt.seconds(fight->fightCameraSwitchTime + 0.1f);
    EXPECT_NEAR(mainCamera->fieldOfView(), 42.f, 1e-3f);
    EXPECT_LT(glm::length(mainCamera->transform()->position() - view->transform()->position()), 1e-3f);
    EXPECT_LT(math::angle(mainCamera->transform()->rotation(), view->transform()->rotation()), 0.01f);
    // A second start changes nothing.
    FightModeController::StartFight();
    EXPECT_FALSE(tween::isTweening(mainCamera));
    EXPECT_FALSE(tween::isTweening(mainCamera->transform()));

    // Following: the camera turns towards the middle line at the front soldier's depth.
    fight->fightCameraLooksAtForwardCharacter = true;
    rt.seconds(3.f);
    // The player's soldiers run towards +z, so the one with the greatest z is at the front.
    Character* front = mine->getMaxZAliveCharacter();
    ASSERT_TRUE(front);
    Vec3 p = mainCamera->transform()->position();
    // The target is the point (0, 0, z) at the front soldier's depth, and the direction is that
    // point minus the camera position. From (0, 60, -80) with the soldier at z = 5 it is (0, -60,
    // 85).
    Quat wanted = math::lookRotation(Vec3(-p.x, -p.y, front->transform()->position().z - p.z));
    // The wide limit leaves room for the camera trailing behind a soldier that keeps moving.
    EXPECT_LT(math::angle(mainCamera->transform()->rotation(), wanted), 10.f);
}

// The authored default: the switch turns the camera from the fight view towards the world origin.
TEST_F(FightTest, TheSwitchTurnsTheCameraTowardsTheWorldOrigin) {
    makeField(200, 45);
    Camera* view = fight->fightCamera.get();
    // The view gets the identity rotation, which looks straight ahead. Ending up facing the origin
    // can then only come from the switch, not from copying the view.
    view->transform()->setRotation(Quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_TRUE(fight->fightCameraLooksAtForwardCharacter);
    FightModeController::StartFight();
    // A finished level stops the follow, so only the switch turns the camera.
    GameController::current->gameFinished = true;
    rt.seconds(fight->fightCameraSwitchTime + 0.1f);
    Vec3 p = view->transform()->position();
    EXPECT_LT(glm::length(mainCamera->transform()->position() - p), 1e-3f);
    EXPECT_LT(math::angle(mainCamera->transform()->rotation(), math::lookRotation(-p)), 0.01f);
}

TEST_F(FightTest, WithoutAFightCameraTheArmiesStillFightAndTheCameraStays) {
    makeField(30, 10);
    // Cleared before the start, because the start is what sets the camera moving. The fight itself
    // must still run to its result.
    fight->fightCamera = nullptr;
    Vec3 camPos = mainCamera->transform()->position();
    Quat camRot = mainCamera->transform()->rotation();
    FightModeController::StartFight();
    ASSERT_GE(framesUntil([&] { return isWinShown(); }, 60 * 30), 0);
    EXPECT_TRUE(mine->isCheering);
    // Exact equality is right here, since nothing may write to the camera at all.
    EXPECT_EQ(mainCamera->transform()->position(), camPos);
    EXPECT_EQ(mainCamera->transform()->rotation(), camRot);
}

}  // namespace
}  // namespace armytest
