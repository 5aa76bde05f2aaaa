#include "game/map/MapClickTutorial.h"

#include <type_traits>

namespace game {

void MapClickTutorial::Activate() { }

void MapClickTutorial::OnFightHexClick() { }

void MapClickTutorial::activate() { }

void MapClickTutorial::onFightHexClick() { }

void MapClickTutorial::awake() { }

}  // namespace game
