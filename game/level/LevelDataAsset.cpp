#include "game/level/LevelDataAsset.h"

#include <type_traits>

namespace game {

void LevelDataAsset::normalizeDepths() { }

bool LevelDataAsset::resolveFirstMoveIsPlayer() const { return {}; }

}  // namespace game
