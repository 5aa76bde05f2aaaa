#include "game/duel/CardSetCont.h"

#include <type_traits>

namespace game {

void CardSetCont::init() { }

void CardSetCont::setIsBlocked(bool value) { (void)value; }

void CardSetCont::setCardText(const std::string& text) { (void)text; }

void CardSetCont::awake() { }

void CardSetCont::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
