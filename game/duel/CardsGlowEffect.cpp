#include "game/duel/CardsGlowEffect.h"

#include <type_traits>

namespace game {

void CardsGlowEffect::awake() { }

}  // namespace game
