/*
 * Solves one level for each side that may move first and condenses the results into report
 * figures. `solve` fills one case per allowed first mover, with exact values where the search fits
 * its limit and random playouts where it doesn't. The query methods then read those cases: chances
 * and shares are averaged, while margins take the lowest case. They give meaningful figures only
 * after `solve` has filled the cases.
 */
#include "game/solver/LevelBalance.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "game/army/ArmyController.h"
#include "game/content/ArmyContent.h"

namespace game {

namespace {
// Playouts for a tree too large to search, and their seed, so a report is repeatable.
constexpr int kPlayouts = 20000;
constexpr uint32_t kSampleSeed = 1;

template <typename F>
double meanOver(const std::vector<CoinCase>& cases, F f) {
    // No cases, as after a problem with the record, gives 0 instead of a division by zero.
    if (cases.empty()) return 0.;
    double sum = 0.;
    for (const CoinCase& c : cases) sum += f(c);
    return sum / double(cases.size());
}
}  // namespace

int32_t LevelBalance::startNumberOf(int level) {
    // Multiplied in 64 bits so that a huge level cannot overflow before the cap: level 7 gives 70,
    // level 100 and above 1000.
    return int32_t(std::min<int64_t>(1000, 10 * int64_t(level)));
}

int64_t LevelBalance::gameArmyCapacity() {
    std::vector<int32_t> slots;
    for (const auto& f : ArmyContent::gameFormations()) slots.push_back(f.numCharacters);
    return ArmyController::maxShownNumber(slots);
}

std::string LevelBalance::nameOf(const LevelDataAsset& record) {
    std::string stem = std::filesystem::path(record.sourceName).stem().string();
    return stem.empty() ? "level" : stem;
}

LevelBalance LevelBalance::solve(const LevelDataAsset& record, std::string name, int level, int64_t armyCapacity) {
    const auto began = std::chrono::steady_clock::now();
    LevelBalance b;
    b.name = std::move(name);
    b.level = level;
    b.startNumber = startNumberOf(level);
    b.firstMove = record.firstMove;
    DuelSolver::Limits limits;
    limits.armyCapacity = armyCapacity;
    // One solver serves both first movers, so the second case reuses positions of the first. The
    // state limit is shared too: once the first case fills the memo, the second can add no new
    // positions.
    DuelSolver solver(record, b.startNumber, limits);
    b.problem = solver.problem();
    if (b.problem.empty()) {
        for (bool isPlayerFirst : {true, false}) {
            if (!b.allowsFirstMover(isPlayerFirst)) continue;
            CoinCase c;
            c.isPlayerFirst = isPlayerFirst;
            DuelState start = solver.startState(isPlayerFirst);
            std::optional<DuelValue> v = solver.solve(start);
            c.isExact = v.has_value();
            if (v) {
                c.value = *v;
            } else {
                c.sample = solver.sample(start, kPlayouts, kSampleSeed);
            }
            DuelState end;
            // Also run for a sampled case, where picks the search cannot value come from the
            // greedy rule.
            c.line = solver.bestLine(isPlayerFirst, &end);
            c.finalPlayerNumber = end.playerNumber;
            c.finalAiNumber = end.aiNumber;
            b.cases.push_back(std::move(c));
        }
    }
    // Read after bestLine, which may add positions of its own; 0 when the record has a problem.
    b.states = solver.statesVisited();
    b.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    return b;
}

bool LevelBalance::allowsFirstMover(bool isPlayerFirst) const {
    switch (firstMove) {
        case FirstMoveEnum::PLAYER:
            return isPlayerFirst;
        case FirstMoveEnum::AI:
            return !isPlayerFirst;
        case FirstMoveEnum::RANDOM:
            break;
    }
    return true;
}

bool LevelBalance::isExact() const {
    return problem.empty() && std::all_of(cases.begin(), cases.end(), [](const CoinCase& c) { return c.isExact; });
}

bool LevelBalance::isWinnableWith(bool isPlayerFirst) const {
    // An exact case needs a win against every answer of the computer; a sampled one only needs a
    // playout that ended level or ahead.
    for (const CoinCase& c : cases)
        if (c.isPlayerFirst == isPlayerFirst) return c.isExact ? c.value.isWinnable : c.sample.bestMargin >= 0;
    return false;
}

bool LevelBalance::isWinnable() const {
    // all_of is true for an empty list, so that case is ruled out first.
    if (!problem.empty() || cases.empty()) return false;
    return std::all_of(cases.begin(), cases.end(), [&](const CoinCase& c) { return isWinnableWith(c.isPlayerFirst); });
}

int64_t LevelBalance::bestMargin() const {
    // Starts at the largest value so that any case replaces it.
    int64_t m = std::numeric_limits<int64_t>::max();
    for (const CoinCase& c : cases) m = std::min(m, c.isExact ? c.value.worstMargin : c.sample.bestMargin);
    return cases.empty() ? 0 : m;
}

double LevelBalance::winShare() const {
    return meanOver(cases, [](const CoinCase& c) {
        if (!c.isExact) return c.sample.winShare;
        // 3 winning sequences out of 12 give 0.25.
        return c.value.sequences > 0. ? c.value.winningSequences / c.value.sequences : 0.;
    });
}

double LevelBalance::winChance() const {
    // A sampled case counts as 1 or 0, by its best margin.
    return meanOver(cases, [](const CoinCase& c) { return c.isExact ? c.value.winChance : double(c.sample.bestMargin >= 0); });
}

double LevelBalance::greedyWinChance() const {
    // Playouts hold no greedy figure, so a sampled case adds 0 but still counts in the mean: 0.8
    // and one sampled case give 0.4.
    return meanOver(cases, [](const CoinCase& c) { return c.isExact ? c.value.greedyWinChance : 0.; });
}

double LevelBalance::randomWinChance() const {
    return meanOver(cases, [](const CoinCase& c) { return c.isExact ? c.value.randomWinChance : c.sample.randomWinChance; });
}

int64_t LevelBalance::greedyWorstMargin() const {
    int64_t m = std::numeric_limits<int64_t>::max();
    for (const CoinCase& c : cases) m = std::min(m, c.isExact ? c.value.greedyWorstMargin : 0);
    return cases.empty() ? 0 : m;
}

}  // namespace game
