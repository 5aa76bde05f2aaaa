#include "game/duel/CardClickTutorial.h"

#include <type_traits>

namespace game {

void CardClickTutorial::awake() { }

void CardClickTutorial::update() { }

void CardClickTutorial::placementCheck() { }

}  // namespace game
