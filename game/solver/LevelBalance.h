// LevelBalance: one level record solved for every coin outcome its first-move setting
// allows, at the start number of the level it first appears at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelDataAsset.h"
#include "game/solver/DuelSolver.h"

namespace game {

// One coin outcome of a level.
struct CoinCase {
    bool isPlayerFirst = true;
    // False when the tree was too large and the figures come from random playouts.
    bool isExact = true;
    DuelValue value;
    DuelSolver::Sample sample;
    // Best play, with the computer's most likely answers, and where it ends.
    std::vector<LineStep> line;
    int32_t finalPlayerNumber = 0;
    int32_t finalAiNumber = 0;
};

struct LevelBalance {
    // The record's name ("level_07") and the level counter that first plays it.
    std::string name;
    int level = 1;
    int32_t startNumber = 0;
    FirstMoveEnum firstMove = FirstMoveEnum::PLAYER;
    // Why the record could not be searched at all, empty when it could.
    std::string problem;
    std::vector<CoinCase> cases;
    size_t states = 0;
    double milliseconds = 0.;

    // Solves `record` as level `level` plays it; armies show at most `armyCapacity` lives.
    static LevelBalance solve(const LevelDataAsset& record, std::string name, int level, int64_t armyCapacity);
    // The start number of a level counter: min(1000, 10 x level).
    static int32_t startNumberOf(int level);
    // The most lives an army of the game shows.
    static int64_t gameArmyCapacity();
    // The record's name from its source file ("assets/levels/level_07.json" is "level_07").
    static std::string nameOf(const LevelDataAsset& record);

    bool isExact() const;
    // Best play wins whatever the computer's chance does, for every allowed coin outcome.
    bool isWinnable() const;
    // ...for this first mover; false when the coin never gives it.
    bool isWinnableWith(bool isPlayerFirst) const;
    bool allowsFirstMover(bool isPlayerFirst) const;
    // The margin best play guarantees under the worse coin outcome.
    int64_t bestMargin() const;
    // Means over the allowed coin outcomes.
    double winShare() const;
    double winChance() const;
    double greedyWinChance() const;
    double randomWinChance() const;
    // The greedy bot's margin under the worse coin outcome and chance.
    int64_t greedyWorstMargin() const;
};

}  // namespace game
