/*
 * Makes the move of a side that plays by itself: after a delay, makeMove() lets chooseCard() score
 * the free cards of the current deal and hands the winner to the inherited useCard(). Lower scores
 * are better, and the scoring steps are static, so they touch no member of the player.
 */
#include "game/duel/AICardPlayer.h"

#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/tween/TweenEngine.h"
#include "game/duel/Card.h"
#include "game/duel/CardOperation.h"
#include "game/duel/CardsMode.h"

namespace game {

void AICardPlayer::makeMove() {
    // The choice is made when the delay ends, so it rests on the cards and numbers of that moment.
    engine::tween::delayedCall(this, 1.f, [this] {
        if (Card* card = chooseCard()) useCard(card);
    });
}

bool AICardPlayer::isRandomScored(std::string_view operation) {
    return !operation.empty() && operation.front() == 'm';
}

int64_t AICardPlayer::fixedScore(std::string_view operation, int32_t cardNumber, int32_t own, int32_t opponent) {
    CardUseData change = CardOperation::effect(operation, cardNumber, own, opponent);
    // The numbers the card would leave, kept in range as addNumber keeps them.
    int64_t mine = CardOperation::saturatingAdd(own, change.turnPlayerAddNumber);
    // With 10 against 25, "+10" leaves 20 and 25 and scores 5, while "-7" leaves 10 and 18 and
    // scores 8. The gap is 64-bit because two 32-bit numbers can lie 4294967295 apart.
    int64_t theirs = CardOperation::saturatingAdd(opponent, change.opponentAddNumber);
    return std::llabs(mine - theirs);
}

int64_t AICardPlayer::drawRandomScore(int32_t opponent) {
    // An opponent at 100 gives a score from 0 to 10.
    return int64_t(engine::math::roundToInt(engine::Random::range(0.f, 0.1f) * float(opponent)));
}

size_t AICardPlayer::lowestScore(const std::vector<int64_t>& scores) {
    size_t chosen = scores.size();
    // A score must be below this start value to win, so an empty list, or one holding only larger
    // gaps, returns scores.size().
    int64_t bestScore = 2147483647;
    for (size_t i = 0; i < scores.size(); ++i) {
        if (scores[i] < bestScore) {
            bestScore = scores[i];
            chosen = i;
        }
    }
    return chosen;
}

Card* AICardPlayer::chooseCard() const {
    const CardsMode* table = CardsMode::current.get();
    const GameDealData* deal = table ? table->curDealData() : nullptr;
    if (!deal) return nullptr;
    const int32_t p = number;
    const int32_t o = opponent ? opponent->number : 0;
    std::vector<Card*> free;
    std::vector<int64_t> scores;
    for (const auto& ref : deal->cards) {
        Card* card = ref.get();
        if (!card || card->isBlocked() || card->used()) continue;
        // Both lists grow together, so an index into scores also names the card in free.
        free.push_back(card);
        scores.push_back(isRandomScored(card->operation) ? drawRandomScore(o)
                                                         : fixedScore(card->operation, card->operationNumber(), p, o));
    }
    if (free.empty()) return nullptr;
    size_t chosen = lowestScore(scores);
    // When no score won, the first free card is taken, so a side with a free card still moves.
    return chosen < free.size() ? free[chosen] : free.front();
}

}  // namespace game
