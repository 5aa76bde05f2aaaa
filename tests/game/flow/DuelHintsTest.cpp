/*
 * Checks when the two hints show, what they point at and when they stay away. For the card hint
 * the fixture builds a small table by hand: card() fills a deal, both players start at 10, and the
 * hint reads the deal and the turn from the test, which changes them while time runs. The
 * coin-flip hint is tested in the loaded game. Each hint stores a mark that keeps it away later,
 * but at different moments: the card hint when it is created, the coin-flip hint when it is shown.
 */
#include "engine/platform/StoredSettings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardClickTutorial.h"
#include "game/duel/CardsMode.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/duel/CoinFlipTutorial.h"
#include "game/duel/GameDealData.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMapsManager.h"
#include "tests/game/flow/FlowFixture.h"

using namespace game;
using engine::GameObject;
using engine::StoredSettings;
using engine::Vec3;

namespace {

// The hint looking at a deal of the test's own, with the turn fixed by the test: the real
// table passes the turn (and ends its empty duel) once a card is used.
class HintOnDeal : public engine::Cloneable<HintOnDeal, CardClickTutorial> {
public:
    // Not owned: it points at the fixture's deal, so cards added later are seen by a hint that is
    // already running.
    const GameDealData* deal = nullptr;
    // The test changes this to pass the turn; the hint asks for it through currentMover.
    engine::Ref<BaseCardsPlayer> mover;

protected:
    const GameDealData* currentDeal() const override { return deal; }
    BaseCardsPlayer* currentMover() const override { return mover.get(); }
};

class CardClickHintTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // One test calls SetUp a second time after a restart, and cards of the earlier table must
        // not stay in the deal.
        deal.cards.clear();
        mode = GameObject::create("CardsMode")->addComponent<CardsMode>();
        human = GameObject::create("Player")->addComponent<BaseCardsPlayer>();
        ai = GameObject::create("AI")->addComponent<BaseCardsPlayer>();
        human->isPlayer = true;
        // Ten is the number behind the gains in these tests: +5 makes 15 and x3 makes 30.
        human->init(10, ai);
        ai->init(10, human);
        mode->players = {human, ai};
        // No controller starts a level here, so the flag is set by hand.
        GameController::GameStarted = true;
    }

    // Adds a card at the end of the deal, so the order of the calls is the order that settles
    // equal gains. With isDealt false the card counts as still on its way to the table.
    Card* card(const std::string& operation, float x = 0.f, bool isDealt = true) {
        GameObject* go = GameObject::create("Card " + operation);
        go->transform()->setPosition({x, 0.f, 0.f});
        auto* c = go->addComponent<Card>();
        c->setOperation(operation);
        if (isDealt) c->onDealt();
        deal.cards.emplace_back(c);
        return c;
    }

    HintOnDeal* makeHint() {
        GameObject* go = GameObject::create("CardClickTutorial");
        // Inactive until the deal and the mover are set, because the hint may use them as soon as
        // it wakes.
        go->setActive(false);
        GameObject* pointer = GameObject::create("Pointer", go->transform());
        pointer->transform()->setLocalPosition({0.f, 6.f, 0.f});
        GameObject::create("Sparkle", go->transform())
            ->addComponent<engine::ParticleSystem>()
            ->isPlayOnAwake = false;
        auto* hint = go->addComponent<HintOnDeal>();
        hint->deal = &deal;
        // Follows curTurn only at creation; later changes of turn are made on the hint itself.
        hint->mover = mode->curTurn == 0 ? human : ai;
        go->setActive(true);
        return hint;
    }

    // The player's pick as the piles see it: used, and in the player's pile.
    void pick(Card* c) {
        c->use(human);
        human->collectedCards.emplace_back(c);
    }

    bool isShown(CardClickTutorial* hint) { return hint->gameObject()->activeSelf(); }

    CardsMode* mode = nullptr;
    BaseCardsPlayer* human = nullptr;
    BaseCardsPlayer* ai = nullptr;
    GameDealData deal;
};

TEST_F(CardClickHintTest, TheBestFreeCardRaisesThePlayersNumberMost) {
    Card* plus5 = card("+5");
    Card* times3 = card("x3");
    card("-4");
    card("/2");
    Card* covered = card("+100");
    Card* cover = card("+1");
    covered->blockCards.emplace_back(cover);
    card("+50")->use(ai);
    // An empty entry has to be skipped, not read.
    deal.cards.emplace_back(nullptr);
    // From 10 the free cards give 15, 30, 6, 5 and, for the covering +1, 11. The +100 is blocked
    // by the card on it and the +50 is already used, so x3 is best.
    EXPECT_EQ(CardClickTutorial::findBestCard(deal, *human).best, times3);

    times3->use(ai);
    EXPECT_EQ(CardClickTutorial::findBestCard(deal, *human).best, plus5);

    // On equal gains the earlier card wins: +10 and x2 both give 20.
    deal.cards.clear();
    Card* plus10 = card("+10");
    card("x2");
    EXPECT_EQ(CardClickTutorial::findBestCard(deal, *human).best, plus10);

    // Cards that lower or keep the number are never pointed at.
    deal.cards.clear();
    card("-3");
    card("/2");
    card("x1");
    // They would give 7, 5 and 10, none above 10. A null best with isTableMoving false means that
    // nothing is worth pointing at, not that the scan should wait.
    CardClickTutorial::Scan none = CardClickTutorial::findBestCard(deal, *human);
    EXPECT_EQ(none.best, nullptr);
    EXPECT_FALSE(none.isTableMoving);
}

TEST_F(CardClickHintTest, NothingIsChosenWhileACardIsDealtOutOrFlying) {
    card("+5");
    Card* late = card("+9", 0.f, false);
    // A single card not yet dealt holds back the choice for the entire table, though the +5 is
    // free.
    EXPECT_TRUE(CardClickTutorial::findBestCard(deal, *human).isTableMoving);
    late->onDealt();
    EXPECT_EQ(CardClickTutorial::findBestCard(deal, *human).best, late);
    // A used card still flying to its pile holds the choice as well.
    Card* flying = card("-2");
    flying->use(ai);
    // The running tween is what marks the used card as flying. It lasts 0.5 s, so the scan after
    // 0.6 s may choose again.
    engine::tween::move(flying->transform(), {30.f, 0.f, 0.f}, 0.5f);
    CardClickTutorial::Scan scan = CardClickTutorial::findBestCard(deal, *human);
    EXPECT_TRUE(scan.isTableMoving);
    EXPECT_EQ(scan.best, nullptr);
    rt.seconds(0.6f);
    EXPECT_EQ(CardClickTutorial::findBestCard(deal, *human).best, late);
}

TEST_F(CardClickHintTest, TheHintFollowsThePlayersFirstTwoPicks) {
    // Each card has its own x, so the hint's position tells which card it points at. From 10, x3
    // gives 30, +4 gives 14 and -1 lowers the number.
    Card* first = card("x3", 5.f);
    Card* second = card("+4", -5.f);
    card("-1", 15.f);
    HintOnDeal* hint = makeHint();
    // The mark is stored at creation, before the hint has been seen.
    EXPECT_EQ(StoredSettings::getInt("CardClickTutorialWasShown"), 1);
    EXPECT_FALSE(isShown(hint));
    // Brackets the first showing: hidden at 0.95 s, shown by 1.1 s.
    rt.seconds(0.95f);
    EXPECT_FALSE(isShown(hint));
    rt.seconds(0.15f);
    ASSERT_TRUE(isShown(hint));
    EXPECT_TRUE(hint->isActive);
    EXPECT_EQ(hint->delayFrames, 3);
    EXPECT_NEAR(hint->transform()->position().x, 5.f, 1e-4f);
    auto* sparkle = hint->gameObject()->getComponentInChildren<engine::ParticleSystem>();
    EXPECT_TRUE(sparkle->isPlaying());

    pick(first);
    rt.frames(1);
    EXPECT_FALSE(isShown(hint));
    EXPECT_EQ(hint->timesShowed, 1);
    // Checked again 2 s later; shown 0.5 s after that, over the best card left.
    rt.seconds(2.4f);
    EXPECT_FALSE(isShown(hint));
    rt.seconds(0.2f);
    ASSERT_TRUE(isShown(hint));
    EXPECT_NEAR(hint->transform()->position().x, -5.f, 1e-4f);

    pick(second);
    rt.frames(1);
    EXPECT_FALSE(isShown(hint));
    EXPECT_EQ(hint->timesShowed, 2);
    // A good card on the table must not bring the hint back after the second pick; 5 s is twice
    // the wait before the second showing.
    card("+20", 25.f);
    rt.seconds(5.f);
    EXPECT_FALSE(isShown(hint));
}

// The computer takes the card the hint points at: the pointer leaves the empty place and comes
// back over the best card left once the player is to move again.
TEST_F(CardClickHintTest, WhenTheComputerTakesTheCardTheHintMovesToTheBestCardLeft) {
    Card* best = card("x3", 5.f);
    card("+4", -5.f);
    HintOnDeal* hint = makeHint();
    rt.seconds(1.2f);
    ASSERT_TRUE(isShown(hint));
    ASSERT_EQ(hint->targetCard.get(), best);

    // The turn passes before the card is used, so the hint finds its target gone while the
    // computer is to move.
    hint->mover = ai;
    best->use(ai);
    // The card goes to the computer's pile, so it does not count as a pick by the player and
    // timesShowed stays 0.
    ai->collectedCards.emplace_back(best);
    rt.frames(1);
    EXPECT_FALSE(isShown(hint));
    rt.seconds(1.f);
    EXPECT_FALSE(isShown(hint)) << "not during the computer's turn";

    hint->mover = human;
    // Much shorter than the 2.5 s wait after a pick of the player's own, because this showing is
    // still the first one.
    rt.seconds(0.3f);
    ASSERT_TRUE(isShown(hint));
    EXPECT_NEAR(hint->transform()->position().x, -5.f, 1e-4f);
    EXPECT_EQ(hint->timesShowed, 0) << "still waiting for the player's first pick";
}

TEST_F(CardClickHintTest, TheHintWaitsForThePlayersTurnAndForAGoodFreeCard) {
    // The -3 lowers 10 to 7, so there is nothing to point at even when the player is to move.
    card("-3");
    // Set before makeHint, which takes the first mover from it.
    mode->curTurn = 1;
    HintOnDeal* hint = makeHint();
    rt.seconds(2.f);
    EXPECT_FALSE(isShown(hint));
    hint->mover = human;
    rt.seconds(1.f);
    EXPECT_FALSE(isShown(hint));
    EXPECT_FALSE(hint->isActive);
    Card* good = card("+2", 8.f);
    rt.seconds(0.3f);
    ASSERT_TRUE(isShown(hint));
    EXPECT_NEAR(hint->transform()->position().x, good->transform()->position().x, 1e-4f);
}

TEST_F(CardClickHintTest, TheHintBelongsToTheFirstGameSceneOnly) {
    card("+5");
    HintOnDeal* first = makeHint();
    // The player leaves before it shows: the mark is already stored.
    engine::Object::destroyImmediate(first->gameObject());
    // Written out before the restart, so the next start finds the mark.
    StoredSettings::save();
    rt.restartProcess(true);
    // The players and the mode belonged to the process before the restart, so the table is built
    // anew.
    SetUp();
    card("+5");
    HintOnDeal* again = makeHint();
    rt.seconds(3.f);
    EXPECT_FALSE(isShown(again));
    EXPECT_FALSE(again->isActive);
}

class CoinFlipHintTest : public flowtest::FlowTest {
protected:
    // The search includes inactive objects, because the hint is hidden for most of the time these
    // tests look at it.
    CoinFlipTutorial* hint() { return GameObject::findObjectOfType<CoinFlipTutorial>(true); }
};

TEST_F(CoinFlipHintTest, ShownOnTheFirstCoinFlipUntilTheSpinAndNeverAgain) {
    // Level 1 has no coin flip to show it over.
    loadGame();
    rt.seconds(3.f);
    EXPECT_FALSE(hint()->gameObject()->activeSelf());
    EXPECT_FALSE(StoredSettings::hasKey("CoinFlipTutorialWasShown"));

    GameSettings::setCurLevel(2);
    // While a map is loading the hint holds back, even after 2 s on a level with a coin flip. It
    // comes within 0.25 s once the flag falls.
    GameMapsManager::isLoadingMap = true;
    loadGame();
    rt.seconds(2.f);
    EXPECT_FALSE(hint()->gameObject()->activeSelf());
    GameMapsManager::isLoadingMap = false;
    rt.seconds(0.25f);
    EXPECT_TRUE(hint()->gameObject()->activeSelf());
    EXPECT_TRUE(hint()->isActive);
    EXPECT_EQ(StoredSettings::getInt("CoinFlipTutorialWasShown"), 1);

    rt.tap(centreOf(CoinFlipMoveDraw::current->headsBtn->gameObject()));
    rt.frames(1);
    EXPECT_FALSE(hint()->gameObject()->activeSelf());

    // Loads level 2 with its coin flip once more, so only the stored mark can keep the hint away.
    loadGame();
    rt.seconds(3.f);
    EXPECT_FALSE(hint()->gameObject()->activeSelf());
    EXPECT_FALSE(hint()->isActive);
}

TEST_F(CoinFlipHintTest, APlayerWhoCallsBeforeTheHintComesNeverSeesIt) {
    GameSettings::setCurLevel(2);
    loadGame();
    rt.tap(centreOf(CoinFlipMoveDraw::current->headsBtn->gameObject()));
    rt.seconds(2.f);
    EXPECT_FALSE(hint()->gameObject()->activeSelf());
    // The mark belongs to the showing, not to the coin flip, so a hint that never came leaves
    // none.
    EXPECT_FALSE(StoredSettings::hasKey("CoinFlipTutorialWasShown"));
}

}  // namespace
