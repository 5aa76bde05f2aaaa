#include "game/duel/BaseCardsPlayer.h"

#include <type_traits>

#include "game/duel/CardOperation.h"

namespace game {

engine::Vec3 BaseCardsPlayer::cardsPos() const { return {}; }

void BaseCardsPlayer::init(int32_t startNumber, BaseCardsPlayer* opponentPlayer) {
    number = startNumber;
    opponent = opponentPlayer;
    onNumberChanged();
}

void BaseCardsPlayer::onPlayerTurnStarted(BaseCardsPlayer* player) { (void)player; }

void BaseCardsPlayer::useCard(Card* card) { (void)card; }

void BaseCardsPlayer::onUsedCardArrived(Card* card) { (void)card; }

void BaseCardsPlayer::onCardCollected(Card* card) { (void)card; }

void BaseCardsPlayer::makeMove() { }

void BaseCardsPlayer::onCardChoose(Card* card) { (void)card; }

void BaseCardsPlayer::onNumberChanged() { }

void BaseCardsPlayer::addNumber(int32_t addNumber) {
    if (addNumber == 0) return;
    // Numbers stay at the 32-bit limits instead of wrapping.
    number = CardOperation::saturatingAdd(number, addNumber);
    onNumberChanged();
}

void BaseCardsPlayer::awake() { }

void BaseCardsPlayer::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
