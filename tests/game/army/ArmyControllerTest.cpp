/*
 * Checks how an army turns its player's number into shown soldiers and how it starts a fight. A
 * test sets the players with makeDuel, creates armies that read those players, runs a frame so the
 * start number shows, and then changes the number or calls startFight. A change is worked off over
 * several frames, during which the army reports that it is busy, so tests wait for it to come to
 * rest before counting. Shown counts are listed from the smallest type to the biggest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "tests/game/army/ArmyFixture.h"

using namespace engine;
using namespace game;

namespace armytest {
namespace {

using ArmyControllerTest = ArmyTest;

TEST_F(ArmyControllerTest, TypeValuesGrowByFourFifthsOfAFullFormationAndTheMaximumIsLogged) {
    makeDuel(0, 0);
    ArmyController* army = makeArmy(true, ArmyContent::gameFormations());
    // Four fifths of a formation of 50 is 40, so each type is worth 40 of the one before: 1, 40,
    // 1600, 64000. Fifty of each make the logged maximum, 50 * 65641 = 3,282,050.
    EXPECT_EQ(army->charsNumbersByType, (std::vector<int32_t>{1, 40, 1600, 64000}));
    EXPECT_EQ(rt.log().count("Max Player number = 3,282,050"), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(army->allFormations[size_t(i)]->formationIndex, i);
        EXPECT_EQ(soldier(army, size_t(i), 0)->lives, army->charsNumbersByType[size_t(i)]);
        // The hidden type copy replaces the template.
        EXPECT_NE(army->baseCharacters[size_t(i)]->gameObject(), lib.playerSoldiers[size_t(i)].get());
        EXPECT_FALSE(army->baseCharacters[size_t(i)]->gameObject()->activeSelf());
    }
    EXPECT_EQ(ArmyController::AllArmyControllers.size(), 1u);
    // Destroying an army has to take it out of the global list at once, or the list would keep a
    // dead entry.
    Object::destroyImmediate(army->gameObject());
    EXPECT_TRUE(ArmyController::AllArmyControllers.empty());
}

TEST_F(ArmyControllerTest, TheStartNumberShowsAtOnceBiggestTypesFirstThenSmoothed) {
    struct Case {
        int formations;
        int32_t number;
        std::vector<int32_t> counts;
    };
    // 3205 is first split into two 1600s and five singles. Smoothing then breaks one 1600 into
    // forty 40s and one of those into forty singles, giving {45, 39, 1}. In the same way 80
    // becomes {40, 1}, while 1640 keeps its single 40 and single 1600 unbroken.
    const std::vector<Case> cases = {
        {3, 45, {5, 1, 0}}, {3, 1640, {0, 1, 1}}, {3, 39, {39, 0, 0}},    {2, 80, {40, 1}},
        {2, 0, {0, 0}},     {2, -12, {0, 0}},     {3, 3205, {45, 39, 1}},
    };
    for (const Case& c : cases) {
        // The army list and the log are global, so each case starts from a restarted process and
        // sets the fixture up again.
        rt.restartProcess(false);
        SetUp();
        makeDuel(c.number, 0);
        ArmyController* army = makeArmy(true, singleLines(c.formations));
        rt.frames(1);
        EXPECT_EQ(shown(army), c.counts) << c.number;
        // The planned counts already equal the shown ones: the start number appears at once, with
        // nothing left to animate.
        EXPECT_EQ(army->formationNumActiveCharsWillBe, c.counts) << c.number;
        for (size_t f = 0; f < c.counts.size(); ++f)
            EXPECT_EQ(activeSoldiers(formation(army, f)), c.counts[f]) << c.number << " formation " << f;
        // The number is kept as given, so -12 stays -12 although no soldier is shown for it.
        EXPECT_EQ(army->curPlayerNumber, c.number);
        EXPECT_FALSE(army->isBusy()) << c.number;
        EXPECT_EQ(rt.log().count(LogLevel::Error), 0) << c.number;
    }
}

TEST_F(ArmyControllerTest, ANumberBeyondTheArmyFillsItAndLogsOneError) {
    makeDuel(5000000, 0);
    ArmyController* army = makeArmy(true, ArmyContent::gameFormations());
    rt.frames(3);
    EXPECT_EQ(shown(army), (std::vector<int32_t>{50, 50, 50, 50}));
    // Three frames have run, so the error must not be repeated on each of them.
    EXPECT_EQ(rt.log().count("NOT Enought characters for number 5,000,000"), 1);
    EXPECT_EQ(rt.log().count(LogLevel::Error), 1);
    // Exactly the maximum fits.
    player->addNumber(3282050 - 5000000);
    EXPECT_GE(framesUntil([&] { return army->curPlayerNumber == 3282050 && !army->isBusy(); }), 0);
    EXPECT_EQ(rt.log().count(LogLevel::Error), 1);
}

TEST_F(ArmyControllerTest, EachArmyFollowsItsOwnSideAndForcesItsSoldiersToTheirCentredPlaces) {
    makeDuel(45, 3);
    // The computer's player comes first in the table's list.
    table->players = {ai, player};
    ArmyController* mine = makeArmy(true, ArmyContent::gameFormations());
    ArmyController* theirs = makeArmy(false, ArmyContent::gameFormations());
    rt.frames(1);
    EXPECT_EQ(mine->baseCardsPlayer.get(), player);
    EXPECT_EQ(theirs->baseCardsPlayer.get(), ai);
    EXPECT_EQ(shown(mine), (std::vector<int32_t>{5, 1, 0, 0}));
    EXPECT_EQ(shown(theirs), (std::vector<int32_t>{3, 0, 0, 0}));
    EXPECT_TRUE(mine->moveCharactersData.empty());

    // Five singles of the 10-slot front line close up around the formation's middle.
    ArmyFormation* singles = formation(mine, 0);
    const float gap = singles->gap;
    float fx = singles->transform()->position().x;
    std::vector<float> xs;
    for (int s = 0; s < 5; ++s) {
        Vec3 p = soldier(mine, 0, s)->transform()->position();
        EXPECT_NEAR(p.z, singles->getPlacePosition(s).z, 1e-5f);
        // Taken relative to the formation, so the values below are offsets from its middle.
        xs.push_back(p.x - fx);
    }
    // Slots fill from the middle outwards, alternating sides: 0, -1, +1, -2, +2 gaps. Five
    // soldiers are centred without leaving a hole.
    EXPECT_NEAR(xs[0], 0.f, 1e-4f);
    EXPECT_NEAR(xs[1], -gap, 1e-4f);
    EXPECT_NEAR(xs[2], gap, 1e-4f);
    EXPECT_NEAR(xs[3], -2.f * gap, 1e-4f);
    EXPECT_NEAR(xs[4], 2.f * gap, 1e-4f);
    // A lone 40 keeps its place in the front row beside the number; the computer's line is mirrored.
    EXPECT_NEAR(soldier(mine, 1, 0)->transform()->position().x, formation(mine, 1)->getPlacePosition(0).x, 1e-4f);
    EXPECT_GT(std::fabs(soldier(mine, 1, 0)->transform()->position().x), ArmyContent::kNumberGap * 0.5f);
    // Slot 1 is at minus one gap for the player and at plus one gap here.
    EXPECT_NEAR(soldier(theirs, 0, 1)->transform()->position().x, gap, 1e-4f);
}

TEST_F(ArmyControllerTest, ChangesWhileBusyAreTakenOnceAtRestWithoutTheValuesBetween) {
    makeDuel(10, 0);
    ArmyController* army = makeArmy(true, singleLines(2));
    rt.frames(1);
    // The army takes 20 and becomes busy. While it works, the player goes on to 40 and then down
    // to 15.
    player->addNumber(10);
    rt.frames(1);
    ASSERT_TRUE(army->isBusy());
    EXPECT_TRUE(ArmyController::IsAnyArmyControllerBusy());
    player->addNumber(20);
    rt.frames(1);
    player->addNumber(-25);
    std::vector<int32_t> seen;
    int frames = framesUntil([&] {
        // Records the number each time it differs from the last one seen. The 40 must not appear,
        // as it came and went while the army was busy.
        if (seen.empty() || seen.back() != army->curPlayerNumber) seen.push_back(army->curPlayerNumber);
        return army->curPlayerNumber == 15 && !army->isBusy();
    });
    ASSERT_GE(frames, 0);
    EXPECT_EQ(seen, (std::vector<int32_t>{20, 15}));
    EXPECT_EQ(shown(army), (std::vector<int32_t>{15, 0}));
    EXPECT_EQ(activeSoldiers(formation(army, 0)), 15);
    EXPECT_FALSE(ArmyController::IsAnyArmyControllerBusy());
}

TEST_F(ArmyControllerTest, TheFightStartsFromTheMiddleOutWithThePlayerBehindAndOnlyOnce) {
    makeDuel(45, 45);
    ArmyController* mine = makeArmy(true, singleLines(2));
    ArmyController* theirs = makeArmy(false, singleLines(2));
    rt.frames(1);
    mine->startFight();
    theirs->startFight();
    EXPECT_TRUE(formation(mine, 0)->fightStarted());
    // Front slots lie at z = -30 and +30: the front depth is the slot nearest the middle.
    Character* front = soldier(mine, 0, 0);
    Character* back = soldier(mine, 1, 0);
    EXPECT_TRUE(front->isMoving());
    EXPECT_TRUE(front->isPlayer);
    // The player's side waits 0.3 before its front soldiers move, and 0.07 more for each unit of
    // depth behind the front; 5 units back would give 0.65. The computer's front soldiers start
    // without delay.
    EXPECT_NEAR(front->delayStartMove, 0.3f, 1e-4f);
    float depth = std::fabs(back->transform()->position().z - front->transform()->position().z);
    EXPECT_NEAR(back->delayStartMove, 0.3f + 0.07f * depth, 1e-4f);
    EXPECT_NEAR(soldier(theirs, 0, 0)->delayStartMove, 0.f, 1e-4f);
    EXPECT_FALSE(soldier(theirs, 0, 0)->isPlayer);
    // 45 shows five singles, so slot 10 is hidden and must not be set moving.
    EXPECT_FALSE(soldier(mine, 0, 10)->isMoving()) << "hidden soldiers stay";

    float before = front->timeToForceCenterMove;
    // A second call must leave soldiers that are already on their way untouched.
    mine->startFight();
    EXPECT_EQ(front->timeToForceCenterMove, before);
}

// The front depth comes from the slots, so an empty front line still delays the lines behind it.
TEST_F(ArmyControllerTest, TheFrontDepthCountsHiddenSlots) {
    makeDuel(45, 45);
    ArmyController* mine = makeArmy(true, singleLines(2));
    rt.frames(1);
    // Read from the slot before the soldiers are hidden, because the slot remains the reference
    // for depth.
    const float frontZ = formation(mine, 0)->poses()[0].z;
    for (const auto& c : formation(mine, 0)->characters()) c->gameObject()->setActive(false);
    mine->startFight();
    Character* back = soldier(mine, 1, 0);
    ASSERT_TRUE(back->isMoving());
    EXPECT_NEAR(back->delayStartMove, 0.3f + 0.07f * std::fabs(back->transform()->position().z - frontZ),
                1e-4f);
    // Rules out a depth of zero, which would leave the bare 0.3: the delay passes 0.35 only when
    // the soldier is more than about 0.7 units behind the front.
    EXPECT_GT(back->delayStartMove, 0.35f);
}

TEST_F(ArmyControllerTest, TheFrontSoldierIsTheLivingShownOneWithTheGreatestZ) {
    makeDuel(45, 0);
    ArmyController* army = makeArmy(true, singleLines(2));
    rt.frames(1);
    // With 45 the singles fill slots 0 to 4, so this soldier is shown, while the one in slot 12 is
    // hidden and must be ignored despite its greater z.
    soldier(army, 0, 4)->transform()->setPosition({0.f, 0.f, 5.f});
    soldier(army, 0, 12)->transform()->setPosition({0.f, 0.f, 50.f});
    EXPECT_EQ(army->getMaxZAliveCharacter(), soldier(army, 0, 4));
    soldier(army, 0, 4)->isDead = true;
    EXPECT_NE(army->getMaxZAliveCharacter(), soldier(army, 0, 4));
    // Brings the number to 0. The soldiers leave over several frames, so the army must be at rest
    // before it is expected to have nobody alive.
    player->addNumber(-45);
    rt.frames(1);
    framesUntil([&] { return !army->isBusy(); });
    EXPECT_EQ(army->getMaxZAliveCharacter(), nullptr);
    EXPECT_FALSE(army->hasAliveChars());
}

}  // namespace
}  // namespace armytest
