// The solver against small levels whose answers are worked out by hand, its model of the
// computer's random answer against the computer's own rule, and the fight's prediction.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/duel/AICardPlayer.h"
#include "game/solver/DuelSolver.h"
#include "game/solver/LevelBalance.h"
#include "tests/game/duel/LevelText.h"

namespace {

using game::DuelSolver;
using game::DuelState;

using dueltest::level;

double share(const game::DuelValue& v) {
    return v.winningSequences / v.sequences;
}

TEST(DuelSolverTest, OneCardWins) {
    // 10 + 5 against 10: one sequence, and it wins by 5.
    DuelSolver solver(level({"+5"}), 10);
    auto v = solver.solve(solver.startState(true));
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isWinnable);
    EXPECT_EQ(v->worstMargin, 5);
    EXPECT_DOUBLE_EQ(v->sequences, 1.);
    EXPECT_DOUBLE_EQ(share(*v), 1.);
    EXPECT_DOUBLE_EQ(v->greedyWinChance, 1.);
}

TEST(DuelSolverTest, TheStealDecides) {
    // +4 first: 14 vs 10, the computer steals 3: 11 vs 13, lost by 2.
    // s3 first: 13 vs 7, the computer takes +4: 13 vs 11, won by 2. One of two sequences wins.
    DuelSolver solver(level({"+4 s3"}), 10);
    DuelState start = solver.startState(true);
    auto v = solver.solve(start);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isWinnable);
    EXPECT_EQ(v->worstMargin, 2);
    EXPECT_DOUBLE_EQ(share(*v), 0.5);
    EXPECT_DOUBLE_EQ(v->randomWinChance, 0.5);
    EXPECT_EQ(solver.bestPick(start), 1);
    auto line = solver.bestLine(true);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].operation, "s3");
    EXPECT_FALSE(line[1].isPlayer);
}

TEST(DuelSolverTest, ExtraMovesAndTheComputersRandomAnswer) {
    // Start 10, player first, cards m1 +5 +6.
    //  m1, +6 (turn kept), then the computer +5: 16 vs 15, won. m1, +5, computer +6: lost.
    //  +6: the computer scores +5 as |15 - 16| = 1 and the open m1 by a draw in [0, 1.6]
    //   rounded. m1 comes first, so +5 takes its place only with a lower score: m1 is taken
    //   when the draw is at most 1, with chance 1.5 / 1.6 = 0.9375. Either way the duel ends
    //   16 vs 15: won.
    //  +5: the computer ends on 16 either way: lost.
    // Sequences: [m1 +6] [m1 +5] [+6] or [+6 m1] (chance weighted: 1) [+5]: 2 of 4 win.
    DuelSolver solver(level({"m1 +5 +6"}), 10);
    DuelState start = solver.startState(true);
    auto v = solver.solve(start);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isWinnable);
    EXPECT_EQ(v->worstMargin, 1);
    EXPECT_DOUBLE_EQ(v->sequences, 4.);
    EXPECT_DOUBLE_EQ(share(*v), 0.5);

    DuelState afterSix = solver.afterUse(start, 2);
    ASSERT_FALSE(afterSix.isPlayerTurn);
    auto answers = solver.aiAnswers(afterSix);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].card, 0);
    EXPECT_NEAR(answers[0].probability, 0.9375, 1e-12);
    EXPECT_EQ(answers[1].card, 1);
    EXPECT_NEAR(answers[1].probability, 0.0625, 1e-12);

    DuelState afterM = solver.afterUse(start, 0);
    EXPECT_TRUE(afterM.isPlayerTurn);
    EXPECT_EQ(afterM.extraMoves, 0);
}

TEST(DuelSolverTest, ExtraMovesCarryIntoTheNextDeal) {
    // m2 ends the first deal with two moves in hand: the player takes +3 and +2, the
    // computer +1: 15 vs 11.
    DuelSolver solver(level({"m2", "+1 +2 +3"}), 10);
    auto v = solver.solve(solver.startState(true));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->worstMargin, 4);
    EXPECT_EQ(v->greedyWorstMargin, 4);
}

TEST(DuelSolverTest, HiddenCardsPlayAsWhatTheyHide) {
    // ?-8 takes the computer to 2; it answers +3: 10 vs 5. Taking +3 instead lets the
    // computer play -8 on 13: 5 vs 10.
    DuelSolver solver(level({"?-8 +3"}), 10);
    auto v = solver.solve(solver.startState(true));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->worstMargin, 5);
    EXPECT_DOUBLE_EQ(share(*v), 0.5);

    // The computer sees through a hidden card: +1 leaves |11 - 10| = 1, ?-8 leaves 8.
    DuelSolver first(level({"+1 ?-8"}), 10);
    DuelState s = first.startState(false);
    auto answers = first.aiAnswers(s);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].card, 0);
    // A hidden extra-moves card is scored like any other card, never drawn.
    DuelSolver hiddenMoves(level({"?m1 +50"}), 10);
    answers = hiddenMoves.aiAnswers(hiddenMoves.startState(false));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_DOUBLE_EQ(answers[0].probability, 1.);
}

TEST(DuelSolverTest, ALayerBlocksTheCardsBelowIt) {
    // +1 on layer 1 lies on +20: the first mover must take +1 and leaves +20 to the other.
    DuelSolver solver(level({"+20 +1^1"}), 10);
    EXPECT_EQ(solver.freeCards(solver.startState(true)), std::vector<int>{1});
    auto playerFirst = solver.solve(solver.startState(true));
    auto aiFirst = solver.solve(solver.startState(false));
    ASSERT_TRUE(playerFirst && aiFirst);
    EXPECT_FALSE(playerFirst->isWinnable);
    EXPECT_EQ(playerFirst->worstMargin, -19);
    EXPECT_TRUE(aiFirst->isWinnable);
    EXPECT_EQ(aiFirst->worstMargin, 19);
    // Two columns apart nothing is blocked; a row below the upper card is.
    DuelSolver apart(level({"+20 . +1^1"}), 10);
    EXPECT_EQ(apart.freeCards(apart.startState(true)), (std::vector<int>{0, 1}));
    DuelSolver below(level({". +1^1 | +20 ."}), 10);
    EXPECT_EQ(below.freeCards(below.startState(true)), std::vector<int>{0});
}

TEST(DuelSolverTest, TheRandomAnswerMatchesTheComputersOwnRule) {
    // Two open extra-moves cards around a fixed one: the chances the solver gives must be
    // what the computer's own choice makes of every draw, here drawn on a fine even grid.
    DuelSolver solver(level({"m1 +3 m2 -1"}), 40);
    DuelState s = solver.startState(false);
    s.playerNumber = 47;
    auto answers = solver.aiAnswers(s);
    const auto& cards = solver.deals()[0];
    std::map<int, double> counted;
    const int steps = 1500;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            std::vector<int64_t> scores;
            for (size_t c = 0; c < cards.size(); ++c) {
                if (game::AICardPlayer::isRandomScored(cards[c].operation)) {
                    float u = 0.1f * float(c == 0 ? i : j) / float(steps);
                    scores.push_back(std::nearbyint(u * float(s.playerNumber)));
                } else {
                    scores.push_back(game::AICardPlayer::fixedScore(cards[c].operation, cards[c].number, s.aiNumber,
                                                                    s.playerNumber));
                }
            }
            counted[int(game::AICardPlayer::lowestScore(scores))] += 1.;
        }
    }
    double total = 0.;
    for (auto& [card, n] : counted) total += n;
    double sum = 0.;
    for (const auto& a : answers) {
        EXPECT_NEAR(a.probability, counted[a.card] / total, 3e-3) << "card " << a.card;
        sum += a.probability;
    }
    EXPECT_NEAR(sum, 1., 1e-9);
    EXPECT_EQ(answers.size(), counted.size());
}

TEST(DuelSolverTest, TheFightIsPredictedFromTheShownLives) {
    game::DuelSolver::Limits limits;
    limits.armyCapacity = 100;
    DuelSolver solver(level({"+1"}), 10, limits);
    struct Case {
        int32_t player, ai;
        bool isWin;
    } cases[] = {
        {5, 4, true}, {4, 5, false}, {5, 5, true},  // equal armies fall together: a win
        {0, 0, true}, {0, 1, false}, {150, 120, true},  // both beyond what an army shows
        {100, 150, true}, {99, 150, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(solver.isPlayerWin(c.player, c.ai), c.isWin) << c.player << " vs " << c.ai;
}

TEST(DuelSolverTest, ATooLargeTreeIsSampledAndMarked) {
    game::DuelSolver::Limits limits;
    limits.maxStates = 5;
    auto record = level({"+4 s3 +1 -1 | +2 x2 -3 /2"});
    record.sourceName = "levels/level_99.json";
    DuelSolver solver(record, 10, limits);
    EXPECT_FALSE(solver.solve(solver.startState(true)));
    auto sample = solver.sample(solver.startState(true), 500, 3);
    EXPECT_EQ(sample.playouts, 500);

    DuelSolver exact(record, 10);
    auto v = exact.solve(exact.startState(true));
    ASSERT_TRUE(v);
    ASSERT_GT(share(*v), 0.1);
    ASSERT_LT(share(*v), 0.9);
    EXPECT_NEAR(sample.winShare, share(*v), 0.1);
    EXPECT_LE(sample.bestMargin, v->worstMargin);

    // Ten full deals of 64 cards stand for far more sequences than a double holds.
    std::string row = "+1 +1 +1 +1 +1 +1 +1 +1";
    std::string full = row;
    for (int r = 1; r < 8; ++r) full += " | " + row;
    DuelSolver huge(level(std::vector<std::string>(10, full)), 10, limits);
    auto many = huge.sample(huge.startState(true), 20, 5);
    EXPECT_TRUE(std::isfinite(many.winShare));
    EXPECT_DOUBLE_EQ(many.winShare, 1.);
}

TEST(DuelSolverTest, RecordsThatCannotBeSearchedSayWhy) {
    game::LevelDataAsset empty = level({"+1"});
    empty.deals.push_back(game::DealData{});
    DuelSolver solver(empty, 10);
    EXPECT_EQ(solver.problem(), "deal 2 has no cards");
    EXPECT_FALSE(solver.solve(solver.startState(true)));
}

TEST(LevelBalanceTest, TheCoinOutcomesFollowTheFirstMoveSetting) {
    auto record = level({"+20 +1^1"}, game::FirstMoveEnum::RANDOM);
    auto b = game::LevelBalance::solve(record, "level_03", 3, 1000000);
    EXPECT_EQ(b.startNumber, 30);
    ASSERT_EQ(b.cases.size(), 2u);
    EXPECT_FALSE(b.isWinnable());
    EXPECT_FALSE(b.isWinnableWith(true));
    EXPECT_TRUE(b.isWinnableWith(false));
    EXPECT_EQ(b.bestMargin(), -19);
    EXPECT_DOUBLE_EQ(b.winShare(), 0.5);

    record.firstMove = game::FirstMoveEnum::AI;
    b = game::LevelBalance::solve(record, "level_03", 150, 1000000);
    EXPECT_EQ(b.startNumber, 1000);
    ASSERT_EQ(b.cases.size(), 1u);
    EXPECT_TRUE(b.isWinnable());
}

}  // namespace
