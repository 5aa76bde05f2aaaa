// AICardPlayer: the computer side. Takes, one second after its turn starts, the free card
// that leaves the two numbers closest together.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/duel/BaseCardsPlayer.h"

namespace game {

class AICardPlayer : public engine::Cloneable<AICardPlayer, BaseCardsPlayer> {
public:
    void makeMove() override;
    // The card the computer takes now from the table's current deal, or none.
    Card* chooseCard() const;

    // The rule itself, free of the table, so that the solver plays exactly this computer.
    // An open extra-moves card ("m" first, not hidden) is scored by a random draw.
    static bool isRandomScored(std::string_view operation);
    // The score of a card the computer with number `own` facing `opponent` could take:
    // the gap between the two numbers it would leave.
    static int64_t fixedScore(std::string_view operation, int32_t cardNumber, int32_t own, int32_t opponent);
    // The random score of an open extra-moves card: a tenth of the opponent's number at most.
    static int64_t drawRandomScore(int32_t opponent);
    // The position of the lowest score; the earlier one on equal scores.
    static size_t lowestScore(const std::vector<int64_t>& scores);
};

}  // namespace game
