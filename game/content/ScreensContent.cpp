#include "game/content/ScreensContent.h"

#include <type_traits>

namespace game {

void ScreensContent::buildTemplates(AssetLibrary& library) { (void)library; }

void ScreensContent::buildLoadingScene(engine::SceneBuild& build) { (void)build; }

void ScreensContent::buildSceneObjects(const GameContent& content, const AssetLibrary& library) { (void)content; (void)library; }

}  // namespace game
