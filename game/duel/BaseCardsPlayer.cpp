#include "game/duel/BaseCardsPlayer.h"

#include <type_traits>

namespace game {

engine::Vec3 BaseCardsPlayer::cardsPos() const { return {}; }

void BaseCardsPlayer::init(int32_t startNumber, BaseCardsPlayer* opponentPlayer) { (void)startNumber; (void)opponentPlayer; }

void BaseCardsPlayer::onPlayerTurnStarted(BaseCardsPlayer* player) { (void)player; }

void BaseCardsPlayer::useCard(Card* card) { (void)card; }

void BaseCardsPlayer::onUsedCardArrived(Card* card) { (void)card; }

void BaseCardsPlayer::onCardCollected(Card* card) { (void)card; }

void BaseCardsPlayer::makeMove() { }

void BaseCardsPlayer::onCardChoose(Card* card) { (void)card; }

void BaseCardsPlayer::onNumberChanged() { }

void BaseCardsPlayer::addNumber(int32_t addNumber) { (void)addNumber; }

void BaseCardsPlayer::awake() { }

void BaseCardsPlayer::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
