#include "game/level/LevelInfo.h"

#include <type_traits>

namespace game {

void LevelInfo::awake() { }

void LevelInfo::start() { }

void LevelInfo::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
