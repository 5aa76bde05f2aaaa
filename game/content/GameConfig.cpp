#include "game/content/GameConfig.h"

#include <type_traits>

namespace game {

GameConfig GameConfig::load(const std::filesystem::path& assetsDir, ContentErrors& errors) { (void)assetsDir; (void)errors; return {}; }

}  // namespace game
