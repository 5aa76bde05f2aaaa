/*
 * Plays the draws for the first move with taps and simulated time, and checks the result, the
 * messages and the moment the level starts. Some tests load the game scene; others build a small
 * draw by hand under an inactive root and activate it once its parts are in place, because the
 * component finds them then. Where a test needs a known landing, it writes the flip count and the
 * start face into the draw after the call and then steps or runs the spin. The match draw is built
 * by hand in the same way.
 */
#include <set>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/duel/MatchesTurnSolver.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "tests/game/flow/FlowFixture.h"

using namespace game;
using engine::GameObject;

namespace {

class CoinFlipTest : public flowtest::FlowTest {
protected:
    // Reads the current draw at each call, since every scene load brings a new one and an older
    // pointer would be stale.
    CoinFlipMoveDraw* draw() { return CoinFlipMoveDraw::current.get(); }
    // An empty reference counts as not shown. Only the object's own flag is read, so a hidden
    // parent makes no difference.
    bool isShown(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }
    // The spin must already be running, or the wait would end at once and prove nothing. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    void waitForTheSpinToEnd() {
        ASSERT_TRUE(draw()->isFlipping());
        ASSERT_TRUE(rt.runUntil([&] { return !draw()->isFlipping(); }, 4.2f));
    }
};

// Levels 2 and 3 of the fixture fix the first move for the player and for the computer.
TEST_F(CoinFlipTest, AFixedFirstMoveDecidesWhereTheCoinLands) {
    struct Case {
        int level;
        bool callHeads;
        bool isPlayerWinner;
    };
    // Covers both winners with both calls; the seeds vary the flip count under the same fixed
    // result.
    for (Case c : {Case{2, true, true}, Case{2, false, true}, Case{3, true, false}, Case{3, false, false}}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("level " + std::to_string(c.level) + (c.callHeads ? " heads" : " tails") + " seed " +
                         std::to_string(seed));
            // The level is set before the load, because the scene takes its first move from the
            // current level.
            GameSettings::setCurLevel(c.level);
            engine::Random::initState(seed);
            loadGame();
            CoinFlipMoveDraw* d = draw();
            ASSERT_TRUE(isShown(d->headsBtn->gameObject()));
            rt.tap(centreOf((c.callHeads ? d->headsBtn : d->tailsBtn)->gameObject()));
            EXPECT_EQ(d->headsSelected, c.callHeads);
            EXPECT_FALSE(d->headsBtn->gameObject()->activeSelf());
            EXPECT_FALSE(d->tailsBtn->gameObject()->activeSelf());
            // The range holds odd and even counts, so either face can be reached whichever face
            // the spin starts from.
            EXPECT_GE(d->numFlips, 15);
            EXPECT_LE(d->numFlips, 22);
            waitForTheSpinToEnd();

            // The called face comes up exactly when the player wins. On level 3 the player loses:
            // calling heads gives false == true, so tails lands, and calling tails gives false ==
            // false, so heads lands.
            bool landedHeads = c.isPlayerWinner == c.callHeads;
            EXPECT_EQ(d->finalFaceIsHeads(), landedHeads);
            EXPECT_EQ(isShown(d->heads), landedHeads);
            EXPECT_EQ(isShown(d->tails), !landedHeads);
            // The 3D coin shows heads after an odd number of half-turns about x: upside down.
            if (d->coin3D) {
                EXPECT_EQ(d->coin3D->transform()->up().y < 0.f, landedHeads);
            }
            EXPECT_EQ(d->isPlayerWinner, c.isPlayerWinner);
            EXPECT_EQ(isShown(d->winInform), c.isPlayerWinner);
            EXPECT_EQ(isShown(d->loseInform), !c.isPlayerWinner);

            // The level starts between 2.4 and 2.55 s after the spin ends. The draw is still
            // active at that moment and is gone by 3.05 s.
            rt.seconds(2.4f);
            EXPECT_FALSE(GameController::GameStarted);
            rt.seconds(0.15f);
            EXPECT_TRUE(GameController::GameStarted);
            EXPECT_TRUE(d->isActive);
            rt.seconds(0.5f);
            EXPECT_FALSE(d->isActive);
            EXPECT_FALSE(d->gameObject()->activeSelf());
        }
    }
}

TEST_F(CoinFlipTest, ARandomFirstMoveWithSeventeenHalfTurnsFromHeadsEndsOnTails) {
    GameSettings::setCurLevel(4);
    loadGame();
    CoinFlipMoveDraw* d = draw();
    d->headsSelected = true;
    // An odd number of half-turns turns the face over, so 17 from heads end on tails. Heads was
    // called, so the player loses.
    d->numFlips = 17;
    d->startFlipIsHeads = true;
    // A single step of 2 s takes the spin to its end; 1 s is the half-way point used in the
    // one-coin test.
    d->updateFlip(2.f);
    EXPECT_FALSE(isShown(d->heads));
    EXPECT_TRUE(isShown(d->tails));
    EXPECT_FALSE(d->finalFaceIsHeads());
    d->onFlippingEnd();
    EXPECT_FALSE(d->isPlayerWinner);
    EXPECT_TRUE(isShown(d->loseInform));
    EXPECT_FALSE(isShown(d->winInform));
}

TEST_F(CoinFlipTest, ASecondCallDuringTheSpinChangesNothing) {
    GameSettings::setCurLevel(2);
    loadGame();
    CoinFlipMoveDraw* d = draw();
    rt.tap(centreOf(d->headsBtn->gameObject()));
    int flips = d->numFlips;
    bool startFace = d->startFlipIsHeads;
    rt.seconds(1.f);
    // The handlers are called directly, because the buttons are hidden after the first call and a
    // tap could not reach them.
    d->onTailsBtnClick();
    d->startFlipping();
    EXPECT_TRUE(d->headsSelected);
    EXPECT_EQ(d->numFlips, flips);
    EXPECT_EQ(d->startFlipIsHeads, startFace);
    waitForTheSpinToEnd();
    // Level 2 gives the player the first move, so the first call, heads, still has to win.
    EXPECT_TRUE(d->isPlayerWinner);
}

TEST_F(CoinFlipTest, OnLevelOneTheDrawHidesAndStartsTheLevelASecondAfterTheControllerIsUp) {
    engine::SceneManager::loadScene(1);
    rt.frames(1);
    GameObject* controller = GameController::current->gameObject();
    // Switched off one frame after the load, before the draw has made its first-level check; the
    // draw has to wait and leave checkedFirstLevel false.
    controller->setActive(false);
    rt.frames(10);
    EXPECT_TRUE(draw()->gameObject()->activeSelf());
    EXPECT_FALSE(draw()->checkedFirstLevel);
    controller->setActive(true);
    rt.frames(1);
    EXPECT_FALSE(draw()->gameObject()->activeSelf());
    // Brackets the delay: not started at 0.95 s, started by 1.05 s, and without a spin.
    rt.seconds(0.95f);
    EXPECT_FALSE(GameController::GameStarted);
    rt.seconds(0.1f);
    EXPECT_TRUE(GameController::GameStarted);
    EXPECT_FALSE(draw()->isFlipping());
}

TEST_F(CoinFlipTest, TheSpinCurveKeepsItsKeysAndEnds) {
    // Needs no GameObject, since only the default curve is read.
    CoinFlipMoveDraw fresh;
    const auto& keys = fresh.easeCurve.keys();
    ASSERT_EQ(keys.size(), 3u);
    // Each row holds time, value, incoming tangent and outgoing tangent of one key.
    float expected[3][4] = {{0.f, 0.f, 0.f, 1.f}, {0.5f, 0.5f, 0.53f, 0.53f}, {1.f, 1.f, 1.f, 0.f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(keys[i].time, expected[i][0]);
        EXPECT_FLOAT_EQ(keys[i].value, expected[i][1]);
        EXPECT_FLOAT_EQ(keys[i].inTangent, expected[i][2]);
        EXPECT_FLOAT_EQ(keys[i].outTangent, expected[i][3]);
    }
    EXPECT_FLOAT_EQ(fresh.easeCurve.evaluate(0.f), 0.f);
    EXPECT_FLOAT_EQ(fresh.easeCurve.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(fresh.easeCurve.evaluate(1.f), 1.f);
    float last = 0.f;
    // Samples every 0.05 of the curve. The value may stay level but not fall, or the coin would
    // turn backwards during the spin.
    for (int i = 1; i <= 20; ++i) {
        float v = fresh.easeCurve.evaluate(float(i) / 20.f);
        EXPECT_GE(v, last);
        last = v;
    }
}

// A draw with only one of the two coins spins the one it has.
TEST_F(CoinFlipTest, ADrawWithOnlyOneCoinFlipsThatOne) {
    for (bool isFlat : {true, false}) {
        SCOPED_TRACE(isFlat ? "flat coin" : "3D coin");
        GameObject* root = GameObject::create("Draw");
        // Kept inactive while the children are added, because the draw looks up its coins when it
        // is activated.
        root->setActive(false);
        auto* canvas = GameObject::create("Overlay", root->transform())->addComponent<engine::Canvas>();
        GameObject* coin = nullptr;
        if (isFlat) {
            coin = GameObject::create("Coin", canvas->transform());
            GameObject::create("Heads", coin->transform());
            GameObject::create("Tails", coin->transform());
        } else {
            coin = GameObject::create("FlipCoin3D", root->transform());
        }
        auto* d = root->addComponent<CoinFlipMoveDraw>();
        root->setActive(true);
        // The coin that was not built must leave its reference empty, and the spin has to cope
        // with that.
        EXPECT_EQ(bool(d->coinCont), isFlat);
        EXPECT_EQ(bool(d->coin3D), !isFlat);
        d->onHeadsBtnClick();
        // Written after the call, which picks a flip count of its own. Sixteen half-turns are an
        // even number, so a start on tails ends on tails.
        d->numFlips = 16;
        d->startFlipIsHeads = false;
        d->updateFlip(1.f);
        // Half way the coin swells to 1.7 times its size.
        EXPECT_NEAR(coin->transform()->localScale().x, 1.7f, 1e-4f);
        ASSERT_TRUE(rt.runUntil([&] { return !d->isFlipping(); }, 4.2f));
        EXPECT_FALSE(d->finalFaceIsHeads());
        if (isFlat) {
            EXPECT_TRUE(SceneObjectHelper::getChildByName(coin, "Tails")->activeSelf());
        } else {
            // After an even number of half-turns the 3D coin stands upright, which is its tails
            // side.
            EXPECT_GT(coin->transform()->up().y, 0.f);
        }
        // Removed at once so that the next round starts without this draw.
        engine::Object::destroyImmediate(root);
    }
}

// Only the two coins must be shown at creation; faces, messages and buttons are found hidden.
TEST_F(CoinFlipTest, HiddenFacesMessagesAndButtonsAreFoundAndWork) {
    GameObject* root = GameObject::create("Draw");
    root->setActive(false);
    auto* canvas = GameObject::create("Overlay", root->transform())->addComponent<engine::Canvas>();
    GameObject* coin = GameObject::create("Coin", canvas->transform());
    GameObject* hidden[] = {GameObject::create("Heads", coin->transform()),
                            GameObject::create("Tails", coin->transform()),
                            GameObject::create("WinInform", canvas->transform()),
                            GameObject::create("LoseInform", canvas->transform()),
                            GameObject::create("HeadsBtn", canvas->transform()),
                            GameObject::create("TailsBtn", canvas->transform())};
    // Hidden before the root is activated, so the lookup meets them in the state under test.
    for (GameObject* go : hidden) go->setActive(false);
    hidden[4]->addComponent<engine::Button>();
    hidden[5]->addComponent<engine::Button>();
    GameObject* hiddenCoin = GameObject::create("FlipCoin3D", root->transform());
    hiddenCoin->setActive(false);
    auto* d = root->addComponent<CoinFlipMoveDraw>();
    root->setActive(true);

    // The hidden 3D coin is passed over and the flat coin does the flip alone.
    EXPECT_FALSE(d->coin3D);
    EXPECT_EQ(d->heads.get(), hidden[0]);
    EXPECT_EQ(d->tails.get(), hidden[1]);
    EXPECT_EQ(d->winInform.get(), hidden[2]);
    EXPECT_EQ(d->loseInform.get(), hidden[3]);
    ASSERT_TRUE(d->tailsBtn);
    // Raised directly, because a hidden button takes no tap.
    d->tailsBtn->onClick().raise();
    EXPECT_TRUE(d->isFlipping());
    EXPECT_FALSE(d->headsSelected);
    ASSERT_TRUE(rt.runUntil([&] { return !d->isFlipping(); }, 4.2f));
    // The winner is not fixed here, so exactly one of the two messages must show, whichever it is.
    EXPECT_TRUE(isShown(d->winInform) != isShown(d->loseInform));
    engine::Object::destroyImmediate(root);
}

// Runs without the game scene: a tagged camera, two matches and the solver are all it needs. Each
// build makes a new camera and a new root, so a test that builds more than once has to destroy
// both in between.
class MatchesDrawTest : public testsupport::EngineTest {
protected:
    // Two matches side by side in front of the camera.
    MatchesTurnSolver* build() {
        GameObject* camGo = GameObject::create("Main Camera");
        camGo->setTag("MainCamera");
        camGo->addComponent<engine::Camera>();
        camGo->transform()->setPosition({0.f, 0.f, -30.f});
        GameObject* root = GameObject::create("Matches");
        // The solver must have both matches before it wakes, so the root is activated last.
        root->setActive(false);
        auto match = [&](const char* name, float x, float height) {
            GameObject* m = GameObject::create(name, root->transform());
            m->transform()->setPosition({x, 0.f, 0.f});
            // The collider sits on a child, so a tap on the stick has to be traced back to its
            // match.
            GameObject::create("Stick", m->transform())
                ->addComponent<engine::BoxCollider>()
                ->setSize({1.f, height, 1.f});
            return m;
        };
        auto* solver = root->addComponent<MatchesTurnSolver>();
        solver->longMatch = match("Long", -4.f, 8.f);
        solver->shortMatch = match("Short", 4.f, 4.f);
        root->setActive(true);
        return solver;
    }
    // Aims at the place where the match stands now, so it works whether or not the draw swapped
    // the two. The depth in s.z is not needed for a tap.
    void tapOn(GameObject* go) {
        engine::Vec3 s = engine::Camera::main()->worldToScreenPoint(go->transform()->position());
        rt.tap({s.x, s.y});
    }
};

TEST_F(MatchesDrawTest, ThePickedMatchRisesFirstAndEverythingLeavesAndGoes) {
    std::set<float> longXs;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        engine::Random::initState(seed);
        MatchesTurnSolver* s = build();
        // The long match is built at -4 and stands at 4 when the draw swapped the pair, so its x
        // tells which case came up.
        longXs.insert(s->longMatch->transform()->position().x);
        engine::Object::destroyImmediate(s->gameObject());
        // A camera left over would be a second one tagged MainCamera beside that of the next
        // build.
        engine::Object::destroyImmediate(GameObject::find("Main Camera"));
    }
    // Half of the draws swap the two matches.
    EXPECT_EQ(longXs, (std::set<float>{-4.f, 4.f}));

    MatchesTurnSolver* s = build();
    ASSERT_TRUE(s->longMatchTrigger && s->shortMatchTrigger);
    // These references turn empty when their objects are destroyed, which is what the last checks
    // read; raw pointers could not be tested then.
    engine::Ref<GameObject> solver(s->gameObject()), picked(s->shortMatch.get()), other(s->longMatch.get());
    tapOn(picked.get());
    ASSERT_TRUE(s->matchSelected);
    EXPECT_FALSE(s->isLongSelectedMatch);
    // Detached from the root, so destroying the solver's object does not take the match with it.
    EXPECT_EQ(picked->transform()->parent(), nullptr);
    // The first pick stands: a tap on the long match must not change it.
    tapOn(other.get());
    EXPECT_FALSE(s->isLongSelectedMatch);

    // The rises follow each other. At 0.5 s the picked match is up at 15 and the other still at 0;
    // at 1.05 s the other is up too.
    rt.seconds(0.5f);
    EXPECT_NEAR(picked->transform()->position().y, 15.f, 1e-3f);
    EXPECT_NEAR(other->transform()->position().y, 0.f, 1e-3f);
    rt.seconds(0.55f);
    EXPECT_NEAR(other->transform()->position().y, 15.f, 1e-3f);
    // The solver goes first, by 2.05 s, and both matches are gone by 3.05 s.
    rt.seconds(1.f);
    EXPECT_FALSE(solver);
    rt.seconds(1.f);
    EXPECT_FALSE(picked);
    EXPECT_FALSE(other);
}

}  // namespace
