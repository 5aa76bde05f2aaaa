#include "game/content/DuelContent.h"

#include <type_traits>

namespace game {

void DuelContent::loadLevels(const std::filesystem::path& assetsDir, GameContent& content, ContentErrors& errors) { (void)assetsDir; (void)content; (void)errors; }

std::shared_ptr<LevelDataAsset> DuelContent::parseLevel(const std::string& jsonText, const std::string& file, ContentErrors& errors) { (void)jsonText; (void)file; (void)errors; return {}; }

void DuelContent::buildTemplates(AssetLibrary& library) { (void)library; }

void DuelContent::buildSceneObjects(const AssetLibrary& library) { (void)library; }

}  // namespace game
