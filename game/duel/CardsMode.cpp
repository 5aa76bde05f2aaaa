#include "game/duel/CardsMode.h"

#include <type_traits>

namespace game {

BaseCardsPlayer* CardsMode::curTurnPlayer() const { return {}; }

const GameDealData* CardsMode::curDealData() const { return {}; }

Card* CardsMode::recentUsedCard() const { return {}; }

void CardsMode::startGame(bool firstMoveIsPlayer) { (void)firstMoveIsPlayer; }

void CardsMode::startNextDeal() { }

void CardsMode::makeMoveCurPlayer() { }

void CardsMode::addCurTurnExtraMoves(int32_t numExtraMoves) { (void)numExtraMoves; }

void CardsMode::onCardUse(Card* usedCard) { (void)usedCard; }

void CardsMode::onTurnEnd(bool changeTrun) { (void)changeTrun; }

void CardsMode::awake() { }

void CardsMode::update() { }

void CardsMode::remapRefs(engine::RefRemap& map) { (void)map; }

void CardsMode::layoutTable() { }

void CardsMode::onDealLanded() { }

void CardsMode::turnChangeCheck() { }

void CardsMode::startFight() { }

}  // namespace game
