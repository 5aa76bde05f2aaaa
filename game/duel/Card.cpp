#include "game/duel/Card.h"

#include <type_traits>

namespace game {

void Card::init() { }

void Card::setOperation(const std::string& text) { (void)text; }

void Card::setGridPos(int32_t gridX, int32_t gridY) { (void)gridX; (void)gridY; }

bool Card::isBlocked() const { return {}; }

bool Card::canBeUsed() const { return {}; }

void Card::onDealt() { }

void Card::onOtherCardUse() { }

void Card::revealUnknown() { }

CardUseData Card::calculateCardUseData(const BaseCardsPlayer* turnPlayer) const { (void)turnPlayer; return {}; }

void Card::use(BaseCardsPlayer* player) { (void)player; }

void Card::awake() { }

void Card::remapRefs(engine::RefRemap& map) { (void)map; }

void Card::refreshBlockedLook() { }

}  // namespace game
