// Level data records: one duel as authored (who moves first, the deals and their cards).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

enum class FirstMoveEnum : int32_t { RANDOM = 0, PLAYER = 1, AI = 2 };

// One authored grid cell; a missing or empty text marks an empty cell.
struct CardData {
    std::string cardOperation;
    int32_t depth = -1;
    float scale = 1.f;
};

// One authored deal; cells are row-major: column x, row y is entry y * sizeX + x.
struct DealData {
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    float cellSizeX = 10.f;
    float cellSizeY = 10.f;
    std::vector<CardData> cardsData;
};

class LevelDataAsset {
public:
    // Authored; the running game derives the start number from the level counter instead.
    int32_t startNumber = 100;
    FirstMoveEnum firstMove = FirstMoveEnum::PLAYER;
    std::vector<DealData> deals;
    // Where the record came from (for messages), e.g. "assets/levels/level_07.json".
    std::string sourceName;

    // Renumbers every deal's stacking layers to 0..k-1, bottom first; empty cells keep theirs.
    void normalizeDepths();
    // Player first for PLAYER, computer first for AI, for RANDOM the player when a uniform
    // value in [0, 1] is above 0.5.
    bool resolveFirstMoveIsPlayer() const;
};

}  // namespace game
