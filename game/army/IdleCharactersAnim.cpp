#include "game/army/IdleCharactersAnim.h"

#include <type_traits>

namespace game {

void IdleCharactersAnim::CreateOnStartup() { }

void IdleCharactersAnim::update() { }

}  // namespace game
