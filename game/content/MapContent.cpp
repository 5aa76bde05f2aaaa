#include "game/content/MapContent.h"

#include <type_traits>

namespace game {

void MapContent::loadMaps(const std::filesystem::path& assetsDir, GameContent& content, ContentErrors& errors) { (void)assetsDir; (void)content; (void)errors; }

void MapContent::buildTemplates(const GameContent& content, AssetLibrary& library) { (void)content; (void)library; }

void MapContent::buildMapScene(engine::SceneBuild& build) { (void)build; }

}  // namespace game
