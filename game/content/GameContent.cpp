#include "game/content/GameContent.h"

#include <type_traits>

namespace game {

GameContent GameContent::load(const std::filesystem::path& assetsDir, ContentErrors& errors) { (void)assetsDir; (void)errors; return {}; }

const GameContent& GameContent::get() { static std::remove_reference_t<const GameContent&> none{}; return none; }

void GameContent::set(GameContent content) { (void)content; }

bool GameContent::isLoaded() { return {}; }

std::filesystem::path GameContent::defaultAssetsDir() { return {}; }

}  // namespace game
