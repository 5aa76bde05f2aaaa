/*
 * Tries each card one move deep and keeps the one with the best margin; the two bots share this
 * scan and differ only in the sign.
 */
#include "game/solver/BotChoice.h"

#include "game/duel/Card.h"
#include "game/duel/CardOperation.h"

namespace game {

namespace {
size_t pickBy(const std::vector<BotCardView>& cards, int32_t own, int32_t opponent, int64_t sign) {
    size_t pick = 0;
    int64_t best = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        CardUseData d = CardOperation::effect(cards[i].operation, cards[i].number, own, opponent);
        int64_t score = sign * ((int64_t(own) + d.turnPlayerAddNumber) - (int64_t(opponent) + d.opponentAddNumber));
        // The first card always replaces the initial 0, since scores may be negative; an empty
        // list returns 0.
        if (i == 0 || score > best) {
            best = score;
            pick = i;
        }
    }
    return pick;
}
}  // namespace

size_t BotChoice::greedy(const std::vector<BotCardView>& cards, int32_t own, int32_t opponent) {
    return pickBy(cards, own, opponent, 1);
}

size_t BotChoice::worst(const std::vector<BotCardView>& cards, int32_t own, int32_t opponent) {
    return pickBy(cards, own, opponent, -1);
}

}  // namespace game
