#include <climits>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/TextMesh.h"
#include "game/duel/CardSetCont.h"
#include "tests/game/duel/DuelFixture.h"

using namespace engine;
using dueltest::DuelTest;
using game::Card;

namespace {

class CardPlayersTest : public DuelTest {
protected:
    void play(const std::vector<std::string>& deals, int levelCounter = 1) {
        useLevel(dueltest::level(deals), levelCounter);
        buildDuelScene();
    }
    size_t piles() const { return human->collectedCards.size() + ai->collectedCards.size(); }
};

TEST_F(CardPlayersTest, TheComputerTakesTheCardThatLeavesTheNumbersClosest) {
    struct Case {
        const char* deal;
        int32_t computer;
        int32_t person;
        const char* expected;
    } cases[] = {
        {"+10 x2", 50, 80, "+10"},  // |60 - 80| = |100 - 80| = 20: the first stays
        {"x2 +10", 50, 80, "x2"},
        {"-10 +10", 50, 80, "-10"},          // |50 - 70| = |60 - 80|
        {"+5 -30", 40, 60, "-30"},           // 15 against 10
        {"x3 /2 | s5 +1", 10, 50, "/2"},     // 20, 15, 30, 39
        {"+50^1 +1 | -1 .", 10, 60, "+50"},  // the better +1 lies under +50
        {"+1 m1", 10, 0, "m1"},              // an open extra-moves card scores a tenth of 0 at most
        {"m1 +80", 10, 100, "m1"},           // at most 10, and the earlier card wins a tie
        {"?m1 +80", 10, 100, "+80"},         // a hidden one is scored by its effect: |10 - 100|
        {"+1 +2", INT_MAX, -INT_MAX, "+1"},  // every score beyond the start: the first free card
    };
    for (const Case& c : cases) {
        play({c.deal});
        ai->init(c.computer, human);
        human->init(c.person, ai);
        table->startNextDeal();
        Card* chosen = ai->chooseCard();
        ASSERT_TRUE(chosen) << c.deal;
        EXPECT_EQ(chosen->operation, c.expected) << c.deal;
        for (GameObject* root : SceneManager::activeScene().rootGameObjects()) Object::destroyImmediate(root);
        Object::destroyImmediate(game::GameSettings::instance ? game::GameSettings::instance->gameObject()
                                                              : nullptr);
    }
}

TEST_F(CardPlayersTest, TheComputerMovesOneSecondAfterTheDealLands) {
    play({"+1 +2 +3"});
    table->startGame(false);
    const float landing = 3 * 0.095f + 0.7f;
    rt.seconds(landing + 0.95f);
    EXPECT_EQ(piles(), 0u);
    EXPECT_FALSE(human->waitsMove);
    rt.seconds(0.1f);
    EXPECT_EQ(piles(), 1u);
    EXPECT_TRUE(ai->moveIndicator->activeSelf());
    EXPECT_FALSE(human->moveIndicator->activeSelf());
}

TEST_F(CardPlayersTest, TouchesWaitForTheCameraAndPickTheFreeCardBehindABlockedOne) {
    play({"+10^1 +20 . +30", "+40 +50"});
    table->startGame(true);
    ASSERT_TRUE(rt.runUntil([&] { return human->waitsMove; }, 5.f));
    EXPECT_TRUE(human->isCameraAnim);
    EXPECT_TRUE(game::CardPlayer::IsCameraMoving());
    EXPECT_TRUE(human->moveIndicator->activeSelf());
    Card* blocked = card(0, "+20");
    Card* free = card(0, "+30");
    ASSERT_TRUE(blocked->isBlocked());
    // Touches during the flight to the move view are ignored.
    tapCard(free);
    EXPECT_TRUE(human->waitsMove);
    ASSERT_TRUE(waitForHumanMove());
    EXPECT_NEAR(glm::length(Camera::main()->transform()->position() -
                            human->playerMoveCamera->transform()->position()),
                0.f, 1e-3f);

    // A card of the next deal, still in the deck, is never picked.
    Card* inDeck = card(1, "+50");
    Vec3 deckPoint = Camera::main()->worldToScreenPoint(inDeck->transform()->position());
    ASSERT_GT(deckPoint.z, 0.f);
    ASSERT_FALSE(Physics::raycastAll(Camera::main()->screenPointToRay(Vec2(deckPoint)), 10000.f).empty());
    tapCard(inDeck);
    EXPECT_TRUE(human->waitsMove);

    // The blocked card hovers over the free one: the ray meets it first and goes on.
    blocked->transform()->setPosition(free->transform()->position() + Vec3(0.f, 1.f, 0.f));
    auto hits = Physics::raycastAll(Camera::main()->screenPointToRay(screenPointOf(free)), 10000.f,
                                    Layers::mask({"CardsLayer"}), QueryTriggerInteraction::Collide);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject()->getComponentInParent<Card>(), blocked);
    tapCard(free);
    EXPECT_FALSE(human->waitsMove);
    ASSERT_EQ(human->collectedCards.size(), 1u);
    EXPECT_EQ(human->collectedCards[0].get(), free);
    ASSERT_TRUE(rt.runUntil([&] { return free->used(); }, 2.f));
    EXPECT_EQ(human->number, 40);
    EXPECT_TRUE(human->isCameraAnim);
    EXPECT_FALSE(human->isPlayerCamera);
}

// The free card under the pointer rises a little while the player is to move, and settles
// again when the pointer leaves it or the card is taken.
TEST_F(CardPlayersTest, TheCardUnderThePointerRisesWhileThePlayerIsToMove) {
    play({"+10 +20 +30"});
    table->startGame(true);
    ASSERT_TRUE(waitForHumanMove());
    Card* a = card(0, "+10");
    Card* b = card(0, "+20");
    const Vec3 restScale = a->transform()->localScale(), restPos = a->transform()->position();
    Input::injectPointerMove(screenPointOf(a));
    rt.frames(2);
    EXPECT_EQ(human->hoveredCard.get(), a);
    EXPECT_GT(a->transform()->localScale().x, restScale.x * 1.05f);
    EXPECT_GT(a->transform()->position().y, restPos.y + 0.3f);

    Input::injectPointerMove(screenPointOf(b));
    rt.frames(2);
    EXPECT_EQ(human->hoveredCard.get(), b);
    EXPECT_NEAR(a->transform()->localScale().x, restScale.x, 1e-4f);
    EXPECT_NEAR(a->transform()->position().y, restPos.y, 1e-4f);

    const Vec3 bRest = b->transform()->localScale() / game::CardPlayer::kHoverScale;
    tapCard(b);
    EXPECT_FALSE(human->hoveredCard);
    EXPECT_EQ(human->collectedCards.size(), 1u);
    EXPECT_NEAR(b->transform()->localScale().x, bRest.x, 1e-3f) << "taken at its own size";
}

TEST_F(CardPlayersTest, CardsFlyToThePileOfTheSideTheyAreFor) {
    play({"-5 s3 +1 ?-2"});
    table->startGame(true);
    ASSERT_TRUE(waitForHumanMove());
    tapCard(card(0, "-5"));
    ASSERT_TRUE(rt.runUntil([&] { return card(0, "-5")->used(); }, 2.f));
    // The picker's effect, though the card went to the other pile.
    EXPECT_EQ(ai->number, 5);
    EXPECT_EQ(human->number, 10);
    ASSERT_EQ(ai->collectedCards.size(), 1u);
    Vec3 pile = ai->cardsPos();
    Vec3 landed = card(0, "-5")->transform()->position();
    EXPECT_NEAR(landed.x, pile.x, 1e-3f);
    EXPECT_NEAR(landed.z, pile.z, 1e-3f);
    EXPECT_NEAR(landed.y, pile.y + 0.15f, 1e-3f);
    EXPECT_NEAR(math::angle(card(0, "-5")->transform()->rotation(), math::angleAxis(180.f, math::kUp)), 0.f,
                0.1f);

    // The computer steals: s3 leaves 8 against 7, closer than +1 (6 against 10) or ?-2 (5 against 8).
    ASSERT_TRUE(rt.runUntil([&] { return card(0, "s3")->used(); }, 5.f));
    EXPECT_EQ(ai->number, 8);
    EXPECT_EQ(human->number, 7);
    ASSERT_EQ(human->collectedCards.size(), 1u);
    EXPECT_EQ(human->collectedCards[0].get(), card(0, "s3"));

    // A hidden bad card goes to the other pile and shows its real face before it lands.
    ASSERT_TRUE(waitForHumanMove());
    Card* hidden = card(0, "?-2");
    EXPECT_EQ(hidden->curCardSet.get(), hidden->unknownCardSet.get());
    tapCard(hidden);
    ASSERT_TRUE(rt.runUntil([&] { return hidden->used(); }, 2.f));
    EXPECT_FALSE(hidden->isUnknown());
    EXPECT_EQ(hidden->curCardSet.get(), hidden->badCardSet.get());
    EXPECT_EQ(hidden->curCardSet->normalStateCardTF->text(), "-2");
    EXPECT_EQ(ai->collectedCards.back().get(), hidden);
    EXPECT_EQ(ai->number, 6);

    ASSERT_TRUE(rt.runUntil([&] { return table->gameFinished(); }, 5.f));
    EXPECT_EQ(ai->number, 7);
    EXPECT_EQ(human->number, 7);
    // Only the top card of a pile stays in sight.
    rt.seconds(0.5f);
    ASSERT_EQ(ai->collectedCards.size(), 3u);
    EXPECT_FALSE(ai->collectedCards[0]->gameObject()->activeSelf());
    EXPECT_FALSE(ai->collectedCards[1]->gameObject()->activeSelf());
    EXPECT_TRUE(ai->collectedCards[2]->gameObject()->activeSelf());
}

TEST_F(CardPlayersTest, NumbersShowInGroupsOfThree) {
    play({"+1"});
    EXPECT_EQ(human->numberTF->text(), "10");
    human->init(1234567, ai);
    EXPECT_EQ(human->numberTF->text(), "1 234 567");
    human->addNumber(-1235767);
    EXPECT_EQ(human->numberTF->text(), "-1 200");
    // Numbers stay at the 32-bit ends instead of wrapping.
    human->init(INT_MAX - 1, ai);
    human->addNumber(5);
    EXPECT_EQ(human->number, INT_MAX);
    human->init(INT_MIN + 1, ai);
    human->addNumber(-5);
    EXPECT_EQ(human->number, INT_MIN);
}

TEST_F(CardPlayersTest, NarrowScreensWidenTheMainCamera) {
    Screen::setResolution(900, 2000);
    play({"+1"});
    EXPECT_NEAR(human->addonFOV, (0.5625f - 0.45f) * 70.f, 1e-3f);
    EXPECT_NEAR(Camera::main()->fieldOfView(), 60.f + human->addonFOV, 1e-3f);
    table->startGame(true);
    ASSERT_TRUE(waitForHumanMove());
    EXPECT_NEAR(Camera::main()->fieldOfView(), human->playerMoveCamera->fieldOfView() + human->addonFOV,
                1e-3f);
}

}  // namespace
