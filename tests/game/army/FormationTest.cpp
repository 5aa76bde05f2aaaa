/*
 * Checks how a formation turns its slot count, line count and gaps into world poses, and how it
 * fills those slots with soldiers. The geometry cases set the fields on a bare formation, call
 * init and read poses() and numInLines, so the fields must be in place before init runs. The last
 * two cases take a formation from an army built by the fixture, where soldiers exist and frames
 * can drive them. Slot order matters throughout: an index into poses() is also the index into
 * characters().
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/game/army/ArmyFixture.h"

using namespace engine;
using namespace game;

namespace armytest {
namespace {

using FormationTest = ArmyTest;

// A formation at the origin, under an army object of the given side when `side` is set.
ArmyFormation* standalone(int slots, int lines, float gap, float linesGap, int side = 0) {
    // The army stays inactive until its side and the formation's fields are set, so code that runs
    // on activation cannot see the defaults. With side 0 there is no parent and the formation
    // stands alone as a scene root.
    GameObject* parent = nullptr;
    if (side != 0) {
        parent = GameObject::create("Army");
        parent->setActive(false);
        parent->addComponent<ArmyController>()->isPlayer = side > 0;
    }
    GameObject* go = GameObject::create("Formation", parent ? parent->transform() : nullptr);
    auto* f = go->addComponent<ArmyFormation>();
    f->numCharacters = slots;
    f->numLines = lines;
    f->gap = gap;
    f->linesGap = linesGap;
    if (parent) parent->setActive(true);
    // No soldier template is passed, since the callers look at poses and line sizes and not at
    // soldiers.
    f->init(nullptr);
    return f;
}

TEST_F(FormationTest, LinesFillFromTheMiddleOutAndMirrorOnTheComputersSide) {
    // One layout: x and z hold the expected position of each slot, in slot order.
    struct Case {
        int slots, lines, side;
        std::vector<float> x, z;
    };
    const std::vector<Case> cases = {
        {5, 1, 1, {0.f, -1.2f, 1.2f, -2.4f, 2.4f}, {0, 0, 0, 0, 0}},
        {4, 1, 1, {0.6f, -0.6f, 1.8f, -1.8f}, {0, 0, 0, 0}},
        {4, 1, -1, {-0.6f, 0.6f, -1.8f, 1.8f}, {0, 0, 0, 0}},
        // No army above counts as the player's side.
        {4, 1, 0, {0.6f, -0.6f, 1.8f, -1.8f}, {0, 0, 0, 0}},
        {6, 2, 1, {0.f, -1.2f, 1.2f, 0.f, -1.2f, 1.2f}, {0.7f, 0.7f, 0.7f, -0.7f, -0.7f, -0.7f}},
        {6, 2, -1, {0.f, 1.2f, -1.2f, 0.f, 1.2f, -1.2f}, {-0.7f, -0.7f, -0.7f, 0.7f, 0.7f, 0.7f}},
    };
    for (const Case& c : cases) {
        ArmyFormation* f = standalone(c.slots, c.lines, 1.2f, 1.4f, c.side);
        // An ASSERT, because the loop below indexes poses() by the expected size.
        ASSERT_EQ(f->poses().size(), c.x.size());
        for (size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_NEAR(f->poses()[i].x, c.x[i], 1e-5f)
                << c.slots << " slots, side " << c.side << ", slot " << i;
            EXPECT_NEAR(f->poses()[i].z, c.z[i], 1e-5f)
                << c.slots << " slots, side " << c.side << ", slot " << i;
        }
    }
}

TEST_F(FormationTest, LineSizesFollowTheIntegerSplit) {
    // The sizes agree with dividing the slots left by the lines left, rounding down: 50 / 3 = 16,
    // then 34 / 2 = 17, then 17. The remainder therefore lands in the later lines.
    EXPECT_EQ(standalone(50, 3, 1.2f, 1.4f)->numInLines, (std::vector<int32_t>{16, 17, 17}));
    EXPECT_EQ(standalone(10, 3, 1.2f, 1.4f)->numInLines, (std::vector<int32_t>{3, 3, 4}));
    EXPECT_EQ(standalone(7, 7, 1.2f, 1.4f)->numInLines, (std::vector<int32_t>(7, 1)));

    // The first line of 16 is even: it starts half a gap off the middle; the 17s do not.
    ArmyFormation* f = standalone(50, 3, 1.2f, 1.4f);
    EXPECT_NEAR(f->poses()[0].x, 0.6f, 1e-5f);
    // Slot 16 opens the second line and slot 33 = 16 + 17 opens the third. With three lines the
    // middle one lies at z 0.
    EXPECT_NEAR(f->poses()[16].x, 0.f, 1e-5f);
    EXPECT_NEAR(f->poses()[16].z, 0.f, 1e-5f);
    EXPECT_NEAR(f->poses()[33].z, -1.4f, 1e-5f);
}

TEST_F(FormationTest, SlotsFollowTheFormationsPlacementAtSetUp) {
    GameObject* go = GameObject::create("Formation");
    go->transform()->setPosition({10.f, 0.f, -5.f});
    go->transform()->setLocalEulerAngles({0.f, 90.f, 0.f});
    auto* f = go->addComponent<ArmyFormation>();
    f->numCharacters = 3;
    f->init(nullptr);
    // Local x turns into world -z under a quarter turn about y.
    EXPECT_NEAR(f->poses()[1].x, 10.f, 1e-4f);
    // Slot 1 of a line of three is at local x -1.2, so the turn moves it to +1.2 along world z.
    // The gap is not set here, so the check also depends on its default being 1.2.
    EXPECT_NEAR(f->poses()[1].z, -5.f + 1.2f, 1e-4f);
    // Poses are worked out in world space during init; moving the formation later leaves the slots
    // where they were.
    go->transform()->setPosition({0.f, 0.f, 0.f});
    EXPECT_NEAR(f->getPlacePosition(1).x, 10.f, 1e-4f);
}

TEST_F(FormationTest, ExactlyAsManyMarkerChildrenAsSlotsGiveTheSlots) {
    auto build = [](int markers) {
        GameObject* go = GameObject::create("Formation");
        // Inactive while it is built, so the markers and line sizes are there before the formation
        // becomes active.
        go->setActive(false);
        go->transform()->setPosition({0.f, 0.f, 10.f});
        for (int i = 0; i < markers; ++i)
            GameObject::create("Slot", go->transform())
                ->transform()
                ->setLocalPosition({float(i) * 3.f, 0.f, 1.f});
        auto* f = go->addComponent<ArmyFormation>();
        f->numCharacters = 4;
        f->numLines = 2;
        f->numInLines = {1, 3};
        go->setActive(true);
        f->init(nullptr);
        return f;
    };
    ArmyFormation* marked = build(4);
    EXPECT_EQ(marked->numInLines, (std::vector<int32_t>{1, 3}));
    // Marker 3 is at local (9, 0, 1) and the formation at z 10, which gives world z 11. The
    // hand-set line sizes survive as well.
    EXPECT_NEAR(marked->poses()[3].x, 9.f, 1e-5f);
    EXPECT_NEAR(marked->poses()[3].z, 11.f, 1e-5f);

    for (int markers : {3, 5}) {
        ArmyFormation* computed = build(markers);
        // With one marker too few or too many, the markers are ignored and the preset {1, 3} is
        // overwritten by the even split of 4 slots over 2 lines.
        EXPECT_EQ(computed->numInLines, (std::vector<int32_t>{2, 2})) << markers << " markers";
        EXPECT_NEAR(computed->poses()[0].x, 0.6f, 1e-5f) << markers << " markers";
    }
}

TEST_F(FormationTest, SetUpCreatesOneHiddenNamedSoldierPerSlotOnce) {
    makeDuel(0, 0);
    ArmyController* army = makeArmy(true, singleLines(2));
    ArmyFormation* f = formation(army, 1);
    ASSERT_TRUE(f->inited);
    ASSERT_EQ(f->characters().size(), 50u);
    size_t before = Character::allChars.size();
    // A second init must not add soldiers, or the global list would grow by another 50.
    f->init(army->baseCharacters[1].get());
    EXPECT_EQ(Character::allChars.size(), before);

    Character* c = f->characters()[7].get();
    EXPECT_EQ(c->gameObject()->name(), "Char_PlayerArmy_1_7");
    EXPECT_FALSE(c->gameObject()->activeSelf());
    // Soldiers are scene roots, not children of the formation, so their positions are world
    // positions.
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_EQ(c->transform()->position(), f->poses()[7]);
    EXPECT_EQ(c->lives, 40);
    // The rest scale is the scaled template size, recorded by the soldier's creation step.
    EXPECT_EQ(c->initLocSc, lib.playerSoldiers[1]->transform()->localScale() * f->charactersScale);

    f->setForceNumActiveCharacters(3);
    EXPECT_EQ(activeSoldiers(f), 3);
    EXPECT_TRUE(f->characters()[2]->gameObject()->activeSelf());
    // Requests above the slot count are capped: 80 shows the 50 that exist.
    f->setForceNumActiveCharacters(80);
    EXPECT_EQ(activeSoldiers(f), 50);
    f->setForceNumActiveCharacters(0);
    EXPECT_EQ(activeSoldiers(f), 0);
    // Hidden soldiers do not count as alive here, although none of them has died.
    EXPECT_FALSE(f->hasAliveCharacters());
}

TEST_F(FormationTest, OnlyShownLivingSoldiersGetRunStepsOnceTheFightHasStarted) {
    makeDuel(0, 0);
    ArmyController* army = makeArmy(true, singleLines(1));
    rt.frames(1);
    ArmyFormation* f = formation(army, 0);
    f->setForceNumActiveCharacters(3);
    Character* running = f->characters()[0].get();
    Character* dead = f->characters()[1].get();
    Character* hidden = f->characters()[3].get();
    for (Character* c : {running, dead, hidden}) c->startMove(0.5f);
    // The dead one stays shown, so this tests the isDead flag apart from visibility. Slot 3 is the
    // hidden one, because only slots 0 to 2 were switched on.
    dead->isDead = true;

    rt.frames(10);
    EXPECT_FLOAT_EQ(running->delayStartMove, 0.5f) << "no steps before the fight";
    f->startFight();
    rt.frames(6);
    // The start delay counts down only in run steps, which makes it a probe for whether a soldier
    // was stepped.
    EXPECT_LT(running->delayStartMove, 0.5f);
    EXPECT_FLOAT_EQ(dead->delayStartMove, 0.5f);
    EXPECT_FLOAT_EQ(hidden->delayStartMove, 0.5f);
    EXPECT_TRUE(f->hasAliveCharacters());
}

}  // namespace
}  // namespace armytest
