#include "game/duel/AICardPlayer.h"

#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/tween/TweenEngine.h"
#include "game/duel/Card.h"
#include "game/duel/CardOperation.h"
#include "game/duel/CardsMode.h"

namespace game {

void AICardPlayer::makeMove() {
    engine::tween::delayedCall(this, 1.f, [this] {
        if (Card* card = chooseCard()) useCard(card);
    });
}

Card* AICardPlayer::chooseCard() const {
    const CardsMode* table = CardsMode::current.get();
    const GameDealData* deal = table ? table->curDealData() : nullptr;
    if (!deal) return nullptr;
    const int32_t p = number;
    const int32_t o = opponent ? opponent->number : 0;
    Card* chosen = nullptr;
    Card* firstFree = nullptr;
    int64_t bestScore = 2147483647;
    for (const auto& ref : deal->cards) {
        Card* card = ref.get();
        if (!card || card->isBlocked() || card->used()) continue;
        if (!firstFree) firstFree = card;
        int64_t score;
        if (!card->operation.empty() && card->operation.front() == 'm') {
            score = int64_t(engine::math::roundToInt(engine::Random::range(0.f, 0.1f) * float(o)));
        } else {
            CardUseData change = card->calculateCardUseData(this);
            // The numbers the card would leave, kept in range as addNumber keeps them.
            int64_t mine = CardOperation::saturatingAdd(p, change.turnPlayerAddNumber);
            int64_t theirs = CardOperation::saturatingAdd(o, change.opponentAddNumber);
            score = std::llabs(mine - theirs);
        }
        if (score < bestScore) {
            bestScore = score;
            chosen = card;
        }
    }
    return chosen ? chosen : firstFree;
}

}  // namespace game
