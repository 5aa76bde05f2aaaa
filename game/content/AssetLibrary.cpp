#include "game/content/AssetLibrary.h"

#include <type_traits>

namespace game {

void AssetLibrary::build(const GameContent& content) { (void)content; }

const AssetLibrary& AssetLibrary::get() { static std::remove_reference_t<const AssetLibrary&> none{}; return none; }

bool AssetLibrary::isBuilt() { return {}; }

}  // namespace game
