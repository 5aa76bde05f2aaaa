/*
 * Prepares an authored duel record for play by compacting the depths of its cards deal by deal,
 * and decides who moves first.
 */
#include "game/level/LevelDataAsset.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace game {

void LevelDataAsset::normalizeDepths() {
    for (DealData& deal : deals) {
        std::vector<int32_t> layers;
        for (const CardData& cell : deal.cardsData)
            if (!cell.cardOperation.empty()) layers.push_back(cell.depth);
        std::sort(layers.begin(), layers.end());
        layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
        for (CardData& cell : deal.cardsData) {
            if (cell.cardOperation.empty()) continue;
            // The new depth is the old one's position among the distinct depths in use: cards at
            // 2, 7, 7 and -1 become 1, 2, 2 and 0.
            cell.depth = int32_t(std::lower_bound(layers.begin(), layers.end(), cell.depth) - layers.begin());
        }
    }
}

bool LevelDataAsset::resolveFirstMoveIsPlayer() const {
    switch (firstMove) {
        case FirstMoveEnum::PLAYER:
            return true;
        case FirstMoveEnum::RANDOM:
            return engine::Random::value() > 0.5f;
        case FirstMoveEnum::AI:
            break;
    }
    return false;
}

}  // namespace game
