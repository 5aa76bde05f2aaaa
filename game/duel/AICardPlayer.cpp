#include "game/duel/AICardPlayer.h"

#include <type_traits>

namespace game {

void AICardPlayer::makeMove() { }

Card* AICardPlayer::chooseCard() const { return {}; }

}  // namespace game
