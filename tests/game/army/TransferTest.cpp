/*
 * Checks how an army changes the soldiers it shows after its player's number changes. The army
 * notices the new number in its next frame and fills moveCharactersData with one record per
 * walking soldier; later frames move those soldiers and drop a record on arrival. Newcomers set
 * out only when the run to the base is over, and in a steal the thief's army also waits for a
 * soldier from the victim's army. The cases read these shared records between frames, so the exact
 * number of frames run before a check matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/army/ArmyFixture.h"

using namespace engine;
using namespace game;

namespace armytest {
namespace {

using TransferTest = ArmyTest;

// The distance limit is inclusive and measured over all three axes together.
bool near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return glm::length(a - b) <= eps;
}

TEST_F(TransferTest, SinglesLeaveAndTheRestCloseUpBeforeTheBigSoldierComesOut) {
    makeDuel(39, 0);
    // Singles in lines of ten: the front line is full before the change.
    auto formations = ArmyContent::gameFormations();
    // Keeps the first two formations, so 41 has to be shown as one soldier worth 40 and one
    // single.
    formations.resize(2);
    ArmyController* army = makeArmy(true, formations);
    rt.frames(1);
    ASSERT_EQ(shown(army), (std::vector<int32_t>{39, 0}));
    const float fx = formation(army, 0)->transform()->position().x;
    const Vec3 home = basePos(army);

    player->addNumber(2);
    rt.frames(1);
    // 39 + 2 = 41 becomes one single and one 40. The planned counts already name the big soldier
    // while the shown counts still leave it out.
    EXPECT_EQ(army->formationNumActiveCharsWillBe, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(shown(army), (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(army->isRunningToBase);
    // 38 singles run to the base and one stays, and each of the 39 has a record.
    ASSERT_EQ(army->moveCharactersData.size(), 39u);
    for (const MoveCharacterData& r : army->moveCharactersData) {
        if (r.transform == soldier(army, 0, 0)->transform()) {
            // The one who stays side-steps slowly to the middle of the line.
            EXPECT_FALSE(r.isMoveToBase);
            // A side-step runs at 0.3 of the running speed of 25, which is 7.5.
            EXPECT_FLOAT_EQ(r.speed, 25.f * 0.3f);
            EXPECT_NEAR(r.targetPos.x, fx, 1e-4f);
        } else {
            EXPECT_TRUE(r.isMoveToBase);
            EXPECT_FLOAT_EQ(r.speed, 25.f);
            EXPECT_TRUE(near(r.targetPos, home));
        }
    }
    Character* big = soldier(army, 1, 0);
    EXPECT_FALSE(big->gameObject()->activeSelf());

    // framesUntil gives a negative result when the condition is not met in time, so this also
    // guards against an army that gets stuck.
    ASSERT_GE(framesUntil([&] { return big->gameObject()->activeSelf(); }), 0);
    // Every single has arrived before the newcomer sets out from the base.
    EXPECT_EQ(army->moveCharactersData.size(), 1u);
    EXPECT_TRUE(near(big->transform()->position(), home));
    EXPECT_FALSE(army->isRunningToBase);
    for (int s = 1; s < 39; ++s) {
        EXPECT_FALSE(soldier(army, 0, s)->gameObject()->activeSelf()) << s;
        EXPECT_TRUE(near(soldier(army, 0, s)->transform()->position(), home)) << s;
    }
    EXPECT_NEAR(soldier(army, 0, 0)->transform()->position().x, fx, 1e-4f);

    ASSERT_GE(framesUntil([&] { return !army->isBusy(); }), 0);
    // The first 40 walks to its own place in the front row.
    EXPECT_TRUE(near(big->transform()->position(), formation(army, 1)->getPlacePosition(0)));
    EXPECT_EQ(activeSoldiers(formation(army, 0)), 1);
    EXPECT_EQ(activeSoldiers(formation(army, 1)), 1);
}

TEST_F(TransferTest, StolenSoldiersWalkHomeThenAcrossAndTheThiefFollowsTheFirstArrival) {
    makeDuel(20, 20);
    ArmyController* thief = makeArmy(true, ArmyContent::gameFormations());
    ArmyController* victim = makeArmy(false, ArmyContent::gameFormations());
    rt.frames(1);
    const Vec3 thiefHome = basePos(thief);
    const Vec3 victimHome = basePos(victim);

    useCard("s5", player);
    ASSERT_EQ(player->number, 25);
    ASSERT_EQ(ai->number, 15);
    // One frame lets both armies notice the card. The victim starts its soldiers off, while the
    // thief keeps its old count of 20 and creates no records until someone arrives.
    rt.frames(1);
    EXPECT_TRUE(thief->waitsOpponentStolenCharsCome);
    EXPECT_EQ(thief->curPlayerNumber, 20);
    EXPECT_TRUE(thief->moveCharactersData.empty());
    EXPECT_TRUE(victim->waitsFirstStolenCharCome);
    std::vector<Character*> stolen;
    // The victim drops from 20 to 15, so the soldiers in the last five slots, 15 to 19, are the
    // ones taken.
    for (int s = 15; s < 20; ++s) stolen.push_back(soldier(victim, 0, s));
    int crossing = 0;
    for (const MoveCharacterData& r : victim->moveCharactersData) {
        // The 15 who stay close up their front line.
        if (!r.isMoveToBase) continue;
        ++crossing;
        EXPECT_TRUE(r.isStolen);
        // Two legs are left. The soldier goes to secondTarget first and to targetPos last, so
        // despite its name secondTarget is the nearer stop, the victim's own base.
        EXPECT_EQ(r.leftTargets, 2);
        EXPECT_TRUE(near(r.secondTarget, victimHome));
        EXPECT_TRUE(near(r.targetPos, thiefHome));
        EXPECT_TRUE(std::any_of(stolen.begin(), stolen.end(),
                                [&](Character* c) { return c->transform() == r.transform; }));
    }
    EXPECT_EQ(crossing, 5);

    // First leg: the victim's own base.
    Character* first = stolen.front();
    // leftTargets falling to 1 marks the end of the first leg; the thief must still be waiting at
    // that moment.
    ASSERT_GE(framesUntil([&] {
                  for (const MoveCharacterData& r : victim->moveCharactersData)
                      if (r.transform == first->transform()) return r.leftTargets == 1;
                  return false;
              }),
              0);
    EXPECT_TRUE(near(first->transform()->position(), victimHome));
    EXPECT_TRUE(thief->waitsOpponentStolenCharsCome);

    ASSERT_GE(framesUntil([&] { return !thief->waitsOpponentStolenCharsCome; }), 0);
    int arrived = 0;
    for (Character* c : stolen) {
        // A stolen soldier is hidden on arrival, so a hidden one must stand at the thief's base.
        // Others may still be on their way, hence at least one and not five.
        if (c->gameObject()->activeSelf()) continue;
        ++arrived;
        EXPECT_TRUE(near(c->transform()->position(), thiefHome));
    }
    EXPECT_GE(arrived, 1);
    EXPECT_FALSE(victim->waitsFirstStolenCharCome);
    EXPECT_TRUE(thief->moveCharactersData.empty()) << "the thief moves in the next frame";

    rt.frames(1);
    // Five newcomers start the third line; the two full lines keep their places.
    EXPECT_EQ(thief->moveCharactersData.size(), 5u);
    // The count is taken over one frame after the wait ends, and the five newcomers get their
    // records in that same frame.
    EXPECT_EQ(thief->curPlayerNumber, 25);
    for (int s = 20; s < 25; ++s) {
        Character* c = soldier(thief, 0, s);
        EXPECT_TRUE(c->gameObject()->activeSelf());
        // A newcomer starts at the base and has moved for at most one frame: 25 / 60 is about
        // 0.417 units.
        EXPECT_LE(glm::length(c->transform()->position() - thiefHome), 25.f / 60.f + 1e-3f);
    }

    // Both armies must be idle, because the remaining stolen soldiers belong to the victim's
    // records until they arrive.
    ASSERT_GE(framesUntil([&] { return !thief->isBusy() && !victim->isBusy(); }), 0);
    EXPECT_EQ(shown(thief), (std::vector<int32_t>{25, 0, 0, 0}));
    EXPECT_EQ(shown(victim), (std::vector<int32_t>{15, 0, 0, 0}));
    for (Character* c : stolen) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_TRUE(near(c->transform()->position(), thiefHome));
    }
}

TEST_F(TransferTest, AStealThatTakesNoWholeSoldierDoesNotLeaveTheThiefWaiting) {
    makeDuel(20, 5000000);
    ArmyController* thief = makeArmy(true, ArmyContent::gameFormations());
    ArmyController* victim = makeArmy(false, ArmyContent::gameFormations());
    rt.frames(1);
    useCard("s5", player);
    ASSERT_EQ(player->number, 25);
    // With no soldier crossing, no arrival can end the thief's wait, so it has to reach 25 by
    // itself. The limit of 300 frames turns endless waiting into a failure.
    ASSERT_GE(framesUntil([&] { return thief->curPlayerNumber == 25 && !thief->isBusy(); }, 300), 0);
    EXPECT_FALSE(thief->waitsOpponentStolenCharsCome);
    EXPECT_EQ(shown(thief), (std::vector<int32_t>{25, 0, 0, 0}));
    EXPECT_EQ(victim->curPlayerNumber, 4999995);
}

TEST_F(TransferTest, DelayedRecordsAndSideStepsFollowTheirRules) {
    makeDuel(5, 0);
    ArmyController* army = makeArmy(true, singleLines(1));
    rt.frames(1);
    ASSERT_TRUE(army->moveCharactersData.empty());

    // A delayed record keeps its soldier hidden, then moves it in the frame the delay runs out.
    Character* hidden = soldier(army, 0, 30);
    Vec3 from = hidden->transform()->position();
    MoveCharacterData late;
    late.transform = hidden->transform();
    late.targetPos = from + Vec3(0.f, 0.f, 100.f);
    late.speed = 6.f;
    late.delay = 0.04f;
    army->moveCharactersData.push_back(late);
    // At 60 frames a second two frames use up 0.033 of the 0.04 delay, and the third runs past it.
    rt.frames(2);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_TRUE(near(hidden->transform()->position(), from));
    rt.frames(1);
    EXPECT_TRUE(hidden->gameObject()->activeSelf());
    // The soldier moves for the whole frame, 6 / 60 = 0.1, not just for the part left after the
    // delay, which would be 0.06.
    EXPECT_NEAR(hidden->transform()->position().z - from.z, 0.1f, 1e-4f);
    // Removes the handmade record and hides the soldier again, so the counts below start from an
    // empty list.
    army->moveCharactersData.clear();
    hidden->gameObject()->setActive(false);

    // Within a ten-thousandth of its place a soldier does not side-step.
    Character* c = soldier(army, 0, 1);
    Vec3 place = c->transform()->position();
    c->transform()->setPosition(place + Vec3(0.00005f, 0.f, 0.f));
    // With false the call creates walking records; with true, as below, it puts soldiers in place
    // at once and leaves no record behind.
    army->centerCharactersInLine(false);
    EXPECT_TRUE(army->moveCharactersData.empty());
    c->transform()->setPosition(place + Vec3(0.01f, 0.f, 0.f));
    army->centerCharactersInLine(false);
    ASSERT_EQ(army->moveCharactersData.size(), 1u);
    EXPECT_FLOAT_EQ(army->moveCharactersData[0].speed, 7.5f);
    army->centerCharactersInLine(true);
    EXPECT_TRUE(army->moveCharactersData.empty());
    EXPECT_TRUE(near(c->transform()->position(), place));

    // A runner whose receiver is gone heads for its stored target and pulses nobody.
    Character* receiver = soldier(army, 0, 2);
    MoveCharacterData runner;
    runner.transform = soldier(army, 0, 3)->transform();
    runner.targetCharacter = receiver;
    runner.targetPos = Vec3(0.f, 0.f, -35.f);
    runner.speed = 100.f;
    army->moveCharactersData.push_back(runner);
    // Destroyed at once and not at the end of a frame, so the very next step already meets a
    // record without its receiver. The run must still end and the record must go.
    Object::destroyImmediate(receiver->gameObject());
    ASSERT_GE(framesUntil([&] { return army->moveCharactersData.empty(); }), 0);
    EXPECT_TRUE(near(soldier(army, 0, 3)->transform()->position(), Vec3(0.f, 0.f, -35.f)));
}

}  // namespace
}  // namespace armytest
