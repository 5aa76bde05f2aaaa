#include "game/ui/GameStartLoadingOverlay.h"

#include <type_traits>

namespace game {

void GameStartLoadingOverlay::Deactivate() { }

void GameStartLoadingOverlay::awake() { }

void GameStartLoadingOverlay::update() { }

}  // namespace game
