#include "game/content/GameScenes.h"

#include <type_traits>

namespace game {

void GameScenes::registerAll() { }

}  // namespace game
