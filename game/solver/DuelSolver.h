// DuelSolver: searches the whole duel of one level exactly. The player may take any free
// card; the computer answers by its own rule (AICardPlayer), whose one random element, the
// score of an open extra-moves card, is chance. Values are memoised on the state, so a
// level is searched once however often its positions repeat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/level/LevelDataAsset.h"

namespace game {

// One card of a deal as the solver sees it, in the deal's grid order.
struct SolverCard {
    std::string operation;
    int32_t number = 0;
    // The cards of the same deal that lie on top of this one, as bits of their positions.
    uint64_t blockers = 0;
};

// A position of the duel: the deal on the table, its used cards, both numbers, the mover.
struct DuelState {
    int32_t dealIdx = 0;
    uint64_t used = 0;
    int32_t playerNumber = 0;
    int32_t aiNumber = 0;
    int32_t extraMoves = 0;
    bool isPlayerTurn = true;
    bool operator==(const DuelState&) const = default;
};

// What a position is worth to the player. Margins are the player's final number minus the
// computer's; "worst" is over the computer's random element, "expected" its mean.
struct DuelValue {
    // Best play: the margin it guarantees, the best mean margin, whether it wins whatever
    // chance does, and its best chance to win.
    int64_t worstMargin = 0;
    double expectedMargin = 0.;
    bool isWinnable = false;
    double winChance = 0.;
    // The player's possible pick sequences from here, and those that win (both weighted by
    // the chance of the computer's answers).
    double sequences = 0.;
    double winningSequences = 0.;
    // A player who takes any free card with equal chance.
    double randomWinChance = 0.;
    // The greedy bot (BotChoice::greedy).
    double greedyWinChance = 0.;
    double greedyExpectedMargin = 0.;
    int64_t greedyWorstMargin = 0;
};

// One answer the computer may give, with its chance.
struct AiAnswer {
    int card = 0;
    double probability = 0.;
};

// One pick of a line of play.
struct LineStep {
    int32_t dealIdx = 0;
    int card = 0;
    bool isPlayer = true;
    std::string operation;
    // The chance of this answer (1 for the player's own picks).
    double probability = 1.;
};

class DuelSolver {
public:
    struct Limits {
        // The most lives an army can show; a larger number fights with this many.
        int64_t armyCapacity = std::numeric_limits<int64_t>::max();
        // The search gives up beyond this many positions (about 150 MB of memo).
        size_t maxStates = 1'000'000;
    };
    static constexpr size_t kMaxCardsPerDeal = 64;

    DuelSolver(const LevelDataAsset& record, int32_t startNumber, Limits limits);
    DuelSolver(const LevelDataAsset& record, int32_t startNumber) : DuelSolver(record, startNumber, Limits{}) {}

    // Why the record cannot be searched, empty when it can.
    const std::string& problem() const { return why; }
    const std::vector<std::vector<SolverCard>>& deals() const { return table; }
    int32_t startNumber() const { return start; }

    DuelState startState(bool isPlayerFirst) const;
    bool isFinal(const DuelState& s) const;
    // Positions of the free cards of the deal on the table.
    std::vector<int> freeCards(const DuelState& s) const;
    // The position after the mover has used `card`, the turn passed or kept.
    DuelState afterUse(const DuelState& s, int card) const;
    // The computer's possible answers in a position where it moves, by its own rule.
    std::vector<AiAnswer> aiAnswers(const DuelState& s) const;
    // The player's best card where the player moves (wins whatever chance does first, then
    // the best chance, then the margins); -1 elsewhere.
    int bestPick(const DuelState& s);
    // The value of a position; none when the search went beyond its limit.
    std::optional<DuelValue> solve(const DuelState& s);
    // Best play from the start, the computer's most likely answer at each turn.
    std::vector<LineStep> bestLine(bool isPlayerFirst, DuelState* end = nullptr);
    // Whether the fight of these two final numbers is the player's: lives are traded one
    // for one, and when both armies fall together the level counts as won.
    bool isPlayerWin(int32_t playerNumber, int32_t aiNumber) const;
    size_t statesVisited() const { return memo.size(); }

    // Random playouts where the tree is too large: the share of winning pick sequences
    // (each playout weighted by the sequences it stands for) and the best margin seen.
    struct Sample {
        double winShare = 0.;
        double randomWinChance = 0.;
        int64_t bestMargin = std::numeric_limits<int64_t>::min();
        int playouts = 0;
    };
    Sample sample(const DuelState& from, int playouts, uint32_t seed) const;

private:
    struct StateHash {
        size_t operator()(const DuelState& s) const;
    };
    struct OverBudget {};

    const DuelValue& value(const DuelState& s);
    DuelValue leaf(const DuelState& s) const;
    // Whether `a` is the better choice for the player than `b`.
    static bool isBetter(const DuelValue& a, const DuelValue& b);

    std::vector<std::vector<SolverCard>> table;
    int32_t start = 0;
    Limits limits;
    std::string why;
    std::unordered_map<DuelState, DuelValue, StateHash> memo;
};

}  // namespace game
