#include "game/content/LevelFlowContent.h"

#include <type_traits>

namespace game {

void LevelFlowContent::loadThemes(const std::filesystem::path& assetsDir, GameContent& content, ContentErrors& errors) { (void)assetsDir; (void)content; (void)errors; }

void LevelFlowContent::loadLevelObjects(const std::filesystem::path& assetsDir, GameContent& content, ContentErrors& errors) { (void)assetsDir; (void)content; (void)errors; }

void LevelFlowContent::buildTemplates(const GameContent& content, AssetLibrary& library) { (void)content; (void)library; }

void LevelFlowContent::buildProgressObjects(const GameContent& content, const AssetLibrary& library) { (void)content; (void)library; }

void LevelFlowContent::buildEnvironment(const GameContent& content) { (void)content; }

void LevelFlowContent::buildFlowObjects(const GameContent& content, const AssetLibrary& library) { (void)content; (void)library; }

}  // namespace game
