#include "game/duel/CoinFlipTutorial.h"

#include <type_traits>

namespace game {

void CoinFlipTutorial::start() { }

void CoinFlipTutorial::update() { }

void CoinFlipTutorial::showCheck() { }

}  // namespace game
