#include "game/level/SettingConfig.h"

#include <type_traits>

namespace game {

void SettingConfig::grabTheme() { }

}  // namespace game
