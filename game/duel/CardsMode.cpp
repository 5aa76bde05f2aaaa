#include "game/duel/CardsMode.h"

#include <type_traits>

#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"

namespace game {

BaseCardsPlayer* CardsMode::curTurnPlayer() const {
    if (players.empty()) return nullptr;
    int32_t n = int32_t(players.size());
    return players[size_t(((curTurn % n) + n) % n)].get();
}

const GameDealData* CardsMode::curDealData() const { return {}; }

Card* CardsMode::recentUsedCard() const { return lastUsedCard.get(); }

void CardsMode::startGame(bool firstMoveIsPlayer) { (void)firstMoveIsPlayer; }

void CardsMode::startNextDeal() { }

void CardsMode::makeMoveCurPlayer() { }

void CardsMode::addCurTurnExtraMoves(int32_t numExtraMoves) { turnExtraMove += numExtraMoves; }

void CardsMode::onCardUse(Card* usedCard) { lastUsedCard = usedCard; }

void CardsMode::onTurnEnd(bool changeTrun) { (void)changeTrun; }

void CardsMode::awake() { current = this; }

void CardsMode::update() { }

void CardsMode::remapRefs(engine::RefRemap& map) { (void)map; }

void CardsMode::layoutTable() { }

void CardsMode::onDealLanded() { }

void CardsMode::turnChangeCheck() { }

void CardsMode::startFight() { }

}  // namespace game
