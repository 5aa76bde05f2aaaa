// AICardPlayer: the computer side. Takes, one second after its turn starts, the free card
// that leaves the two numbers closest together.
#pragma once

#include "game/duel/BaseCardsPlayer.h"

namespace game {

class AICardPlayer : public engine::Cloneable<AICardPlayer, BaseCardsPlayer> {
public:
    void makeMove() override;
    // The card the computer takes now from the table's current deal, or none.
    Card* chooseCard() const;
};

}  // namespace game
