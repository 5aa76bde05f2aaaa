/*
 * Checks how an army in direct mode turns its player's number into soldiers, and how gains, losses
 * and thefts are shown by runners. Each test makes the duel, then the army, and runs a frame so
 * the army can take up the number before anything is changed. After addNumber() or a card, one
 * more frame fills moveCharactersData, and the tests compare those runners with the counts and
 * lives of the standing soldiers. With singleLines(), the types are worth 1, 40 and 1600 lives and
 * have 50 slots each.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/army/ArmyFixture.h"

using namespace engine;
using namespace game;

namespace armytest {
namespace {

using DirectArmyTest = ArmyTest;

// Reads only the slots counted as shown. Soldiers fill a formation from slot 0, so the last entry
// is the one that may carry less than a full load.
std::vector<int32_t> livesOf(const ArmyController* a, size_t f) {
    std::vector<int32_t> out;
    const ArmyFormation* form = a->allFormations[f].get();
    for (int s = 0; s < a->formationNumActiveChars[f]; ++s)
        out.push_back(form->characters()[size_t(s)]->lives);
    return out;
}

TEST_F(DirectArmyTest, TheStartNumberFillsSmallTypesFirstAndTheLastSoldierCarriesTheRest) {
    makeDuel(100, 0);
    ArmyController* army = makeArmy(true, singleLines(2), true);
    rt.frames(1);
    // 100 is 50 singles with 50 left over; that makes one full soldier of 40 and a second one with
    // the remaining 10.
    EXPECT_EQ(shown(army), (std::vector<int32_t>{50, 2}));
    EXPECT_EQ(livesOf(army, 1), (std::vector<int32_t>{40, 10}));
    EXPECT_EQ(army->curPlayerNumber, 100);
    // The start number is put in place directly, without runners.
    EXPECT_TRUE(army->moveCharactersData.empty());
    EXPECT_EQ(rt.log().count(LogLevel::Error), 0);
}

TEST_F(DirectArmyTest, AGainTopsUpThePartSoldierWithRunnersStartedApart) {
    makeDuel(100, 0);
    ArmyController* army = makeArmy(true, singleLines(2), true);
    rt.frames(1);
    Character* receiver = soldier(army, 1, 1);
    player->addNumber(5);
    rt.frames(1);
    EXPECT_EQ(shown(army), (std::vector<int32_t>{50, 2}));
    // The lives are added as soon as the gain is taken up, before any runner arrives: 10 + 5 = 15.
    // The runners only show the gain, so their arrival must not add it again.
    EXPECT_EQ(receiver->lives, 15);
    ASSERT_EQ(army->moveCharactersData.size(), 5u);
    std::vector<float> delays;
    for (const MoveCharacterData& r : army->moveCharactersData) {
        EXPECT_EQ(r.targetCharacter.get(), receiver);
        EXPECT_TRUE(r.destroyOnGotTarget);
        EXPECT_FALSE(r.isMoveToBase);
        // A single runner: a copy of the hidden single type.
        EXPECT_EQ(r.transform->gameObject()->getComponent<Character>()->lives, 1);
        delays.push_back(r.delay);
    }
    std::sort(delays.begin(), delays.end());
    // The first has used one frame of its 0.001 s already and is on its way.
    for (size_t i = 1; i < delays.size(); ++i) EXPECT_NEAR(delays[i] - delays[i - 1], 0.01f, 1e-5f);

    // Counted while the runners still exist, so their destruction must bring the set below this
    // size.
    size_t before = Character::allChars.size();
    bool isPulsed = false;
    ASSERT_GE(framesUntil([&] {
                  // The pulse is short and may be over before the last runner arrives, so having
                  // seen it once is remembered.
                  isPulsed = isPulsed || receiver->collectFeedbackIsActive();
                  return army->moveCharactersData.empty();
              }),
              0);
    EXPECT_TRUE(isPulsed);
    // One more frame gives the destruction of the last runner time to take effect.
    rt.frames(1);
    EXPECT_LT(Character::allChars.size(), before) << "runners are destroyed on arrival";
    EXPECT_EQ(shown(army), (std::vector<int32_t>{50, 2}));
}

TEST_F(DirectArmyTest, EightyFiveLivesForABigSoldierRunAsTwoFortiesAndFiveSingles) {
    // 50 singles, 50 forties and a 1600-soldier carrying 100 lives.
    makeDuel(50 + 2000 + 100, 0);
    ArmyController* army = makeArmy(true, singleLines(3), true);
    rt.frames(1);
    ASSERT_EQ(shown(army), (std::vector<int32_t>{50, 50, 1}));
    Character* receiver = soldier(army, 2, 0);
    ASSERT_EQ(receiver->lives, 100);
    player->addNumber(85);
    rt.frames(1);
    // The big soldier has room for 1600, so all 85 lives go to it and no new soldier appears.
    EXPECT_EQ(receiver->lives, 185);
    std::vector<int32_t> worth;
    for (const MoveCharacterData& r : army->moveCharactersData)
        worth.push_back(r.transform->gameObject()->getComponent<Character>()->lives);
    // Sorted, because the order of the runners is not part of what is checked.
    std::sort(worth.begin(), worth.end());
    EXPECT_EQ(worth, (std::vector<int32_t>{1, 1, 1, 1, 1, 40, 40}));
}

// A gain beyond every slot is shown by a bounded crowd of runners; the number stays exact.
TEST_F(DirectArmyTest, AHugeOverflowShowsFewRunnersAndKeepsTheNumber) {
    const int32_t full = 50 + 50 * 40 + 50 * 1600;
    makeDuel(full, 0);
    ArmyController* army = makeArmy(true, singleLines(3), true);
    rt.frames(1);
    ASSERT_EQ(shown(army), (std::vector<int32_t>{50, 50, 50}));
    player->addNumber(1000000);
    rt.frames(1);
    EXPECT_LE(army->moveCharactersData.size(), 100u);
    // The slots hold 82,050 lives in all, yet the number becomes 1,082,050. The soldiers on show
    // are therefore no measure of the number once the army is full.
    EXPECT_EQ(army->curPlayerNumber, full + 1000000);
    EXPECT_GE(framesUntil([&] { return !army->isBusy(); }, 60 * 10), 0);
}

TEST_F(DirectArmyTest, LossesTakeProportionallyAndPartLossesMoveNobody) {
    makeDuel(50, 40);
    ArmyController* singles = makeArmy(true, singleLines(2), true);
    ArmyController* fortySingles = makeArmy(false, singleLines(2), true);
    rt.frames(1);
    ASSERT_EQ(shown(fortySingles), (std::vector<int32_t>{40, 0}));

    player->addNumber(-30);
    rt.frames(1);
    // The target count changes at once, while the thirty leavers are still running. Each single is
    // worth one life, so a loss of 30 sends exactly 30 of them.
    EXPECT_EQ(singles->formationNumActiveCharsWillBe, (std::vector<int32_t>{20, 0}));
    EXPECT_EQ(singles->moveCharactersData.size(), 30u);
    EXPECT_TRUE(singles->isRunningToBase);
    EXPECT_EQ(singles->curPlayerNumber, 20);

    // 40 singles of the computer's army: 5 of 40 is an eighth, so five singles go.
    ai->addNumber(-5);
    rt.frames(1);
    EXPECT_EQ(fortySingles->formationNumActiveCharsWillBe, (std::vector<int32_t>{35, 0}));
    // Both armies must come to rest, within the helper's limit of 2000 frames, before the second
    // part starts over.
    ASSERT_GE(framesUntil([&] { return !fortySingles->isBusy() && !singles->isBusy(); }), 0);

    // 50 singles and a 40: a loss of one is less than a single's share, so the 40 pays it.
    rt.restartProcess(false);
    // The restart needs the layers and soldier templates built again. Armies and players from the
    // first part must not be used after it.
    SetUp();
    makeDuel(90, 0);
    ArmyController* big = makeArmy(true, singleLines(2), true);
    rt.frames(1);
    ASSERT_EQ(shown(big), (std::vector<int32_t>{50, 1}));
    player->addNumber(-1);
    rt.frames(1);
    EXPECT_TRUE(big->moveCharactersData.empty());
    EXPECT_FALSE(big->isBusy());
    EXPECT_EQ(shown(big), (std::vector<int32_t>{50, 1}));
    // The shown counts stay the same while the lives drop: 50 + 39 = 89. A soldier leaves only
    // when its whole load is gone.
    EXPECT_EQ(soldier(big, 1, 0)->lives, 39);
    EXPECT_EQ(big->curPlayerNumber, 89);

    // A later gain fills the part soldier first; the rest makes a new part soldier that the
    // remainder's runners run into as well.
    player->addNumber(7);
    rt.frames(1);
    EXPECT_EQ(soldier(big, 1, 0)->lives, 40);
    EXPECT_EQ(shown(big), (std::vector<int32_t>{50, 2}));
    // Of the 7 gained, 1 brings the first soldier from 39 back to 40 and the other 6 open a new
    // one, which is why the runners split 1 to 6 below.
    EXPECT_EQ(soldier(big, 1, 1)->lives, 6);
    int toFirst = 0, toNew = 0;
    for (const MoveCharacterData& r : big->moveCharactersData) {
        if (r.targetCharacter == soldier(big, 1, 0)) ++toFirst;
        if (r.targetCharacter == soldier(big, 1, 1)) ++toNew;
    }
    EXPECT_EQ(toFirst, 1);
    EXPECT_EQ(toNew, 6);
}

TEST_F(DirectArmyTest, OnlyTheLastLeaverOfAFormationIsStolenAndEndsTheThiefsWait) {
    makeDuel(20, 20);
    ArmyController* thief = makeArmy(true, singleLines(2), true);
    ArmyController* victim = makeArmy(false, singleLines(2), true);
    rt.frames(1);
    // This card moves five from the opponent to the player: 20 becomes 25 here and 15 on the other
    // side.
    useCard("s5", player);
    rt.frames(1);
    EXPECT_TRUE(thief->waitsOpponentStolenCharsCome);
    int leaving = 0, crossing = 0;
    for (const MoveCharacterData& r : victim->moveCharactersData) {
        if (r.isMoveToBase) ++leaving;
        if (!r.isStolen) continue;
        ++crossing;
        // Twenty singles fill slots 0 to 19, so slot 19 is the last of the formation. It alone
        // crosses to the thief's base and stands for all five.
        EXPECT_EQ(r.transform, soldier(victim, 0, 19)->transform());
        EXPECT_TRUE(glm::length(r.targetPos - basePos(thief)) < 1e-4f);
    }
    EXPECT_EQ(leaving, 5);
    EXPECT_EQ(crossing, 1);
    ASSERT_GE(framesUntil([&] { return !thief->waitsOpponentStolenCharsCome; }), 0);
    EXPECT_FALSE(soldier(victim, 0, 19)->gameObject()->activeSelf());
    // Being idle is not enough, since an army that has not yet taken up the gain could also be
    // idle; the number has to have arrived as well.
    ASSERT_GE(framesUntil([&] { return !thief->isBusy() && thief->curPlayerNumber == 25; }), 0);
    EXPECT_EQ(shown(thief), (std::vector<int32_t>{25, 0}));

    // Part of one soldier's lives stolen: nobody crosses, and the thief does not wait for ever.
    rt.restartProcess(false);
    SetUp();
    makeDuel(20, 90);
    ArmyController* thief2 = makeArmy(true, singleLines(2), true);
    ArmyController* victim2 = makeArmy(false, singleLines(2), true);
    rt.frames(1);
    useCard("s1", player);
    rt.frames(1);
    // The victim's 90 is 50 singles and one 40. Losing one life only turns the 40 into 39, so no
    // soldier crosses whose arrival could end the wait; it has to end without one, within 300
    // frames.
    ASSERT_GE(framesUntil([&] { return !thief2->isBusy() && thief2->curPlayerNumber == 21; }, 300), 0);
    EXPECT_FALSE(thief2->waitsOpponentStolenCharsCome);
    EXPECT_EQ(soldier(victim2, 1, 0)->lives, 39);
    EXPECT_EQ(shown(victim2), (std::vector<int32_t>{50, 1}));
}

}  // namespace
}  // namespace armytest
