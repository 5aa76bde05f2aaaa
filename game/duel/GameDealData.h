// GameDealData: one deal at run time, with one slot per authored cell (empty cells stay empty).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class Card;

struct GameDealData {
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    std::vector<engine::Ref<Card>> cards;
};

}  // namespace game
