/*
 * Checks the cards table from layout to the start of the fight. Levels are written as short
 * strings, with | between rows, a dot for an empty cell and ^ before a layer number. From these
 * the table works out landing places and blocking lists, stacks a deck, then deals and passes the
 * turn as cards are used. Recording players log their picks and the times they are asked to move;
 * with isAutoPick off they hold the turn. HeldCardsMode::isArmyBusy holds back the turn change and
 * the fight. The level has to be set before the table is built.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/duel/CardSetCont.h"
#include "tests/game/duel/DuelFixture.h"

using namespace engine;
using dueltest::DuelTest;
using dueltest::HeldCardsMode;
using dueltest::RecordingPlayer;
using game::Card;

namespace {

class CardsTableTest : public DuelTest {
protected:
    // A bare table with two recording players, entry 0 the human side.
    void buildRecordingTable(const game::LevelDataAsset& record, int levelCounter = 1) {
        useLevel(record, levelCounter);
        first = makePlayer<RecordingPlayer>("First", true);
        second = makePlayer<RecordingPlayer>("Second");
        // Both sides write to one list, which keeps the order of picks across the two players.
        first->picks = second->picks = &picks;
        buildBareTable(first, second);
    }

    RecordingPlayer* first = nullptr;
    RecordingPlayer* second = nullptr;
    std::vector<std::string> picks;
};

TEST_F(CardsTableTest, StackedCardsRestOnTheRowBelowAndBlockTheirNeighbours) {
    buildRecordingTable(
        dueltest::level({"+1^-1 | +2^5 | +3^12", "+5 +6^1", "+7 . . | . . +8^1", ". +9 . | +10^1 . +11^1"}));
    auto height = [&](int d, const char* text) { return card(d, text)->dealPos.y; };
    // Layer numbers set the order, not the height: from layer -1 to 5 the card rises 0.65, from 5
    // to 12 just 0.15 more.
    EXPECT_NEAR(height(0, "+1"), 0.f, 1e-4f);
    EXPECT_NEAR(height(0, "+2"), 0.65f, 1e-4f);
    EXPECT_NEAR(height(0, "+3"), 0.80f, 1e-4f);
    // Its only lower neighbour is in the same row: not lifted, yet it blocks that neighbour.
    EXPECT_NEAR(height(1, "+6"), 0.f, 1e-4f);
    EXPECT_TRUE(card(1, "+5")->isBlocked());
    EXPECT_FALSE(card(1, "+6")->isBlocked());
    // Next row, two columns away: neither lifted nor blocking.
    EXPECT_NEAR(height(2, "+8"), 0.f, 1e-4f);
    EXPECT_TRUE(card(2, "+7")->blockCards.empty());
    // The blocking lists: +1 under +2 only (+3 is two rows away), +9 under both of the next row.
    ASSERT_EQ(card(0, "+1")->blockCards.size(), 1u);
    EXPECT_EQ(card(0, "+1")->blockCards[0].get(), card(0, "+2"));
    ASSERT_EQ(card(0, "+2")->blockCards.size(), 1u);
    EXPECT_EQ(card(0, "+2")->blockCards[0].get(), card(0, "+3"));
    EXPECT_EQ(card(3, "+9")->blockCards.size(), 2u);
    // Depth counts steps of the stack, not layer numbers: +3 is on layer 12 but has depth 2.
    EXPECT_EQ(card(0, "+3")->depth, 2);
}

TEST_F(CardsTableTest, TiltsCardsThatRestOnOthers) {
    useLevel(dueltest::level({"+1 | +2^1"}));
    first = makePlayer<RecordingPlayer>("First", true);
    second = makePlayer<RecordingPlayer>("Second");
    buildBareTable<game::CardsMode>(first, second, [](game::CardsMode* m) { m->cardOnTopRot = 10.f; });
    EXPECT_NEAR(math::angle(card(0, "+2")->dealRot, math::identity()), 10.f, 0.01f);
    EXPECT_NEAR(math::angle(card(0, "+1")->dealRot, math::identity()), 0.f, 0.01f);
    // The angle above is the same for a tilt either way, so the forward axis pins the sign: -10
    // degrees about x.
    EXPECT_NEAR(
        glm::dot(card(0, "+2")->dealRot * math::kForward, math::euler(-10.f, 0.f, 0.f) * math::kForward), 1.f,
        1e-4f);
}

TEST_F(CardsTableTest, DeckHoldsTheFirstDealsBottomCardsAtItsEnd) {
    // The second deal gives +6, +5. In the first, +2 alone lies on layer 1 and goes ahead of +4,
    // +3 and +1.
    buildRecordingTable(dueltest::level({"+1 +2^1 | +3 +4", "+5 . +6"}));
    std::vector<std::string> order;
    for (const auto& c : table->deckCards) order.push_back(c->operation);
    // Deals last first; in each, layers top first and the higher grid index first.
    EXPECT_EQ(order, (std::vector<std::string>{"+6", "+5", "+2", "+4", "+3", "+1"}));
    // Each card hangs 0.15 below the one before it, so the end of the list is the bottom of the
    // deck, where dealing starts.
    for (size_t n = 0; n < table->deckCards.size(); ++n) {
        Transform* t = table->deckCards[n]->transform();
        EXPECT_EQ(t->parent(), table->deckPosTr.get());
        EXPECT_NEAR(t->localPosition().y, -0.15f * float(n), 1e-5f);
        EXPECT_NEAR(math::angle(t->localRotation(), math::identity()), 0.f, 0.01f);
    }
    // Empty cells keep empty slots; slots follow the authored cells.
    ASSERT_EQ(table->deals[1].cards.size(), 3u);
    EXPECT_FALSE(table->deals[1].cards[1]);
    EXPECT_EQ(table->deals[1].cards[2]->operation, "+6");
    // Slots count row by row: the empty cell still takes slot 1, so +6 in slot 2 has x 2, and slot
    // 3 of the two-column deal lies in row 1.
    EXPECT_EQ(table->deals[1].cards[2]->gridX(), 2);
    EXPECT_EQ(table->deals[0].cards[3]->gridY(), 1);
    EXPECT_EQ(table->deals[1].cards[0]->dealIdx, 1);
    EXPECT_EQ(table->curDealIdx(), -1);
}

TEST_F(CardsTableTest, WideDealsScaleEveryDealByTheSameFactorAndCentreOnDealPos) {
    // Six columns of 10: 50 + 8 = 58 units across, wider than the 47 of the deal area.
    buildRecordingTable(dueltest::level({"+1 +2 +3 +4 +5 +6", "+7 +8 | +9 ."}));
    const float fit = 47.f / 58.f;
    EXPECT_NEAR(card(0, "+2")->dealPos.x - card(0, "+1")->dealPos.x, 10.f * fit, 1e-3f);
    // Two columns would fit without scaling, yet this deal shrinks by the same 47 / 58, about
    // 0.81, so cards keep one size across deals.
    EXPECT_NEAR(card(1, "+8")->dealPos.x - card(1, "+7")->dealPos.x, 10.f * fit, 1e-3f);
    EXPECT_NEAR(card(1, "+7")->dealPos.z - card(1, "+9")->dealPos.z, 10.f * fit, 1e-3f);
    EXPECT_NEAR(card(0, "+1")->transform()->lossyScale().x, fit, 1e-4f);
    EXPECT_NEAR(card(0, "+1")->dealPos.x + card(0, "+6")->dealPos.x, 0.f, 1e-3f);
    // Rows run along -z from row 0; the two-row deal is centred on DealPos too.
    EXPECT_NEAR(card(1, "+7")->dealPos.z + card(1, "+9")->dealPos.z, 0.f, 1e-3f);
    EXPECT_GT(card(1, "+7")->dealPos.z, card(1, "+9")->dealPos.z);
}

// A short row stands centred under the full one (5 cards as 3 + 2); in a stacked deal the grid stays.
TEST_F(CardsTableTest, ShortRowsStandCentredUnderTheFullOnes) {
    buildRecordingTable(dueltest::level({"+1 +2 +3 | +4 +5 .", "+6 . | +7 +8 | +9 ."}));
    // The two cards centre on the middle card +2: their sum is twice its x, and the gap between
    // them stays one column.
    EXPECT_NEAR(card(0, "+4")->dealPos.x + card(0, "+5")->dealPos.x, 2.f * card(0, "+2")->dealPos.x, 1e-3f);
    EXPECT_NEAR(card(0, "+5")->dealPos.x - card(0, "+4")->dealPos.x, card(0, "+2")->dealPos.x - card(0, "+1")->dealPos.x,
                1e-3f);
    EXPECT_NEAR(card(1, "+6")->dealPos.x, card(1, "+9")->dealPos.x, 1e-3f);
    EXPECT_NEAR(2.f * card(1, "+6")->dealPos.x, card(1, "+7")->dealPos.x + card(1, "+8")->dealPos.x, 1e-3f);
}

TEST_F(CardsTableTest, BothSidesStartFromTheLevelCounter) {
    buildRecordingTable(dueltest::level({"+1"}));
    EXPECT_EQ(first->opponent.get(), second);
    EXPECT_EQ(second->opponent.get(), first);
    // The start is ten times the counter, 7 giving 70, but stops at 1000, so 150 does not give
    // 1500.
    for (auto [counter, start] : {std::pair{7, 70}, std::pair{150, 1000}, std::pair{1, 10}}) {
        Object::destroyImmediate(table->gameObject());
        game::GameSettings::setCurLevel(counter);
        buildBareTable(first, second);
        EXPECT_EQ(first->number, start) << counter;
        EXPECT_EQ(second->number, start) << counter;
    }
}

TEST_F(CardsTableTest, ReplacesX1WhenAsked) {
    useLevel(dueltest::level({"x1 X1 x2"}));
    first = makePlayer<RecordingPlayer>("First", true);
    second = makePlayer<RecordingPlayer>("Second");
    buildBareTable<game::CardsMode>(first, second, [](game::CardsMode* m) { m->x1ReplaceOperation = "+1"; });
    EXPECT_EQ(table->deals[0].cards[0]->operation, "+1");
    EXPECT_EQ(table->deals[0].cards[1]->operation, "+1");
    EXPECT_EQ(table->deals[0].cards[2]->operation, "x2");
}

TEST_F(CardsTableTest, FirstMoverFollowsTheRequestWhereverTheHumanSits) {
    useLevel(dueltest::level({"+1 +2"}));
    auto* computer = makePlayer<RecordingPlayer>("Computer");
    auto* person = makePlayer<RecordingPlayer>("Person", true);
    // Without auto pick the side on move keeps the turn, so the two seconds can show that the
    // other side is not asked.
    computer->isAutoPick = person->isAutoPick = false;
    buildBareTable(computer, person);
    table->startGame(true);
    // The human sits in entry 1 here, so asking for the human first must give turn 1, not 0.
    EXPECT_EQ(table->curTurn, 1);
    EXPECT_EQ(table->curTurnPlayer(), person);
    rt.seconds(2.f);
    EXPECT_EQ(person->moveTimes.size(), 1u);
    EXPECT_TRUE(computer->moveTimes.empty());
}

TEST_F(CardsTableTest, DealsFlyInStaggeredAndTheMoveFollowsTheLanding) {
    buildRecordingTable(dueltest::level({"+1 +2 +3 +4 +5 | +6 +7 +8 +9 +10"}));
    first->isAutoPick = false;
    std::vector<Card*> dealOrder;
    // Read before startGame, which empties the deck. Cards leave from its end, so the list is
    // turned round; testing i before lowering it lets the unsigned index stop at 0.
    for (size_t i = table->deckCards.size(); i-- > 0;) dealOrder.push_back(table->deckCards[i].get());
    const float startedAt = Time::unscaledTime();
    table->startGame(true);
    EXPECT_TRUE(table->isDealingAnim());
    EXPECT_TRUE(table->deckCards.empty());
    // Asking again while a deal flies is ignored.
    table->startNextDeal();
    EXPECT_EQ(table->curDealIdx(), 0);
    std::vector<Vec3> startPos;
    for (Card* c : dealOrder) startPos.push_back(c->transform()->position());
    std::vector<float> movedAt(dealOrder.size(), -1.f);
    rt.runUntil(
        [&] {
            // Notes the time once per card, when it is first seen away from its start place; the
            // wait ends at First's move.
            for (size_t i = 0; i < dealOrder.size(); ++i)
                if (movedAt[i] < 0.f &&
                    glm::length(dealOrder[i]->transform()->position() - startPos[i]) > 1e-5f)
                    movedAt[i] = Time::unscaledTime();
            return !first->moveTimes.empty();
        },
        5.f);
    ASSERT_EQ(first->moveTimes.size(), 1u);
    // Ten cards make nine gaps of 0.095 s, which is 0.855 s. The slack of one and a half frames
    // allows for times being seen at frame steps.
    EXPECT_NEAR(movedAt.back() - movedAt.front(), 0.855f, 1.5f / 60.f);
    // Ten steps of 0.095 s plus 0.7 s of flight give 1.65 s from start to move.
    EXPECT_NEAR(first->moveTimes[0] - startedAt, 1.65f, 2.5f / 60.f);
    EXPECT_FALSE(table->isDealingAnim());
    for (Card* c : dealOrder) {
        EXPECT_TRUE(c->dealt());
        EXPECT_NEAR(glm::length(c->transform()->position() - c->dealPos), 0.f, 1e-3f);
        EXPECT_NEAR(math::angle(c->transform()->rotation(), c->dealRot), 0.f, 0.1f);
    }
    // The first card to fly is the bottom card with the lowest grid index.
    EXPECT_EQ(dealOrder.front()->operation, "+1");
}

TEST_F(CardsTableTest, TheTurnAlternatesAndTheSideThatEndsADealDoesNotStartTheNext) {
    // First takes the third card and so ends the deal, which leaves the next deal to Second.
    buildRecordingTable(dueltest::level({"+1 +2 +3", "+4 +5"}));
    table->startGame(true);
    ASSERT_TRUE(rt.runUntil([&] { return table->gameFinished(); }, 30.f));
    EXPECT_EQ(picks,
              (std::vector<std::string>{"First +1", "Second +2", "First +3", "Second +4", "First +5"}));
}

TEST_F(CardsTableTest, ExtraMovesKeepTheTurnAndCarryIntoTheNextDeal) {
    // m2 gives two more moves: First spends one on +1 and the other on +2 in the next deal, which
    // it may start although it ended the last one.
    buildRecordingTable(dueltest::level({"m2 +1", "+2 +3 +4"}));
    table->startGame(true);
    ASSERT_TRUE(rt.runUntil([&] { return table->gameFinished(); }, 30.f));
    EXPECT_EQ(picks, (std::vector<std::string>{"First m2", "First +1", "First +2", "Second +3", "First +4"}));
    EXPECT_EQ(table->curTurnExtraMove(), 0);
    EXPECT_EQ(first->number, 10 + 1 + 2 + 4);
}

TEST_F(CardsTableTest, TheTurnPassesTwoChecksAfterTheUseOnceArmiesRestPlusAFifthOfASecond) {
    buildRecordingTable(dueltest::level({"+1 +2 +3 +4"}));
    second->isAutoPick = false;
    table->startGame(true);
    ASSERT_TRUE(rt.runUntil([&] { return table->waitsTurnChange; }, 5.f));
    // The use ran one check: one skip is left for the next frame, then the armies are asked.
    EXPECT_EQ(table->waitsTurnSkipFrames, 1);
    const float usedAt = Time::unscaledTime();
    rt.frames(1);
    EXPECT_EQ(table->waitsTurnSkipFrames, 0);
    EXPECT_TRUE(table->waitsTurnChange);
    ASSERT_TRUE(rt.runUntil([&] { return !second->moveTimes.empty(); }, 2.f));
    // Two checks at 60 frames a second and the rest of 0.2 s make about 0.233 s.
    EXPECT_NEAR(second->moveTimes[0] - usedAt, 2.f / 60.f + 0.2f, 1.5f / 60.f);

    // While an army stays busy the turn does not pass, however long it takes.
    HeldCardsMode::isArmyBusy = true;
    // Second is on move but picks nothing itself, so its card is chosen for it. The flag goes up
    // first, or the turn could pass.
    table->players[1]->onCardChoose(card(0, "+2"));
    rt.seconds(5.f);
    EXPECT_TRUE(table->waitsTurnChange);
    EXPECT_EQ(first->moveTimes.size(), 1u);
    HeldCardsMode::isArmyBusy = false;
    const float restAt = Time::unscaledTime();
    ASSERT_TRUE(rt.runUntil([&] { return first->moveTimes.size() == 2; }, 2.f));
    // The 0.2 s count from when the armies come to rest, not from the use five seconds earlier.
    EXPECT_NEAR(first->moveTimes[1] - restAt, 0.2f, 2.5f / 60.f);
}

TEST_F(CardsTableTest, TheFightWaitsForTheArmiesAfterTheLastCard) {
    buildRecordingTable(dueltest::level({"+1"}));
    HeldCardsMode::isArmyBusy = false;
    table->startGame(true);
    ASSERT_TRUE(rt.runUntil([&] { return table->waitsTurnChange; }, 5.f));
    // Raised after the last use but before the turn change is through, so the duel cannot finish
    // yet.
    HeldCardsMode::isArmyBusy = true;
    rt.seconds(1.f);
    EXPECT_FALSE(table->gameFinished());
    HeldCardsMode::isArmyBusy = false;
    ASSERT_TRUE(rt.runUntil([&] { return table->gameFinished(); }, 2.f));
    EXPECT_FALSE(table->fightStarted);
    // The armies are asked again before the fight, so a finished game can still wait. Once they
    // rest, one frame is enough, with no 0.2 s on top.
    HeldCardsMode::isArmyBusy = true;
    rt.seconds(1.f);
    EXPECT_FALSE(table->fightStarted);
    HeldCardsMode::isArmyBusy = false;
    rt.frames(1);
    EXPECT_TRUE(table->fightStarted);
    // Nothing more happens to the turn once the duel is over.
    table->onTurnEnd(true);
    EXPECT_EQ(first->moveTimes.size(), 1u);
}

TEST_F(CardsTableTest, TurnColoursShowWhoMoves) {
    useLevel(dueltest::level({"+1 +2"}));
    buildDuelScene();
    const game::MoveChangeMaterialData& strips = table->moveChangeMaterialEntries.at(0);
    ASSERT_TRUE(strips.playerMat && strips.aiMat);
    EXPECT_EQ(strips.playerRender->material(), strips.playerMat);
    const Color playerColor = strips.playerInitColor;
    const Color aiColor = strips.aiInitColor;
    table->startGame(false);
    // Two cards land after 2 * 0.095 + 0.7 = 0.89 s and the computer picks one second later, so
    // 1.5 s falls in its turn. The move colour is on the strip of the side that waits.
    rt.seconds(1.5f);
    EXPECT_EQ(strips.playerMat->color(), strips.moveColor);
    EXPECT_EQ(strips.aiMat->color(), aiColor);
    ASSERT_TRUE(waitForHumanMove());
    EXPECT_EQ(strips.playerMat->color(), playerColor);
    EXPECT_EQ(strips.aiMat->color(), strips.moveColor);
}

TEST_F(CardsTableTest, UncheckedDataDoesNoHarm) {
    // A deal without cards is passed over; cells missing from a short list are skipped.
    game::LevelDataAsset record = dueltest::level({". .", "+1 +2"});
    // The record now claims two rows of two while listing two cells, so the second row has no
    // data.
    record.deals[1].sizeY = 2;
    buildRecordingTable(record);
    EXPECT_EQ(table->deals[1].cards.size(), 2u);
    table->startGame(true);
    ASSERT_TRUE(rt.runUntil([&] { return table->gameFinished(); }, 30.f));
    EXPECT_EQ(picks, (std::vector<std::string>{"First +1", "Second +2"}));
}

}  // namespace
