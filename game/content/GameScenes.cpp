#include "game/content/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/content/ArmyContent.h"
#include "game/content/AssetLibrary.h"
#include "game/content/DuelContent.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFlowContent.h"
#include "game/content/MapContent.h"
#include "game/content/ScreensContent.h"

namespace game {

void GameScenes::registerAll() {
    engine::SceneManager::registerScene(kLoading, "loading", "scenes/loading",
                                        [](engine::SceneBuild& b) { ScreensContent::buildLoadingScene(b); });
    // Root order is awake order: the A/B test and the progress store come first, so the
    // store reads settings after a version change erased them and the table finds its level.
    engine::SceneManager::registerScene(kGame, "game", "scenes/game", [](engine::SceneBuild& b) {
        b.step([] { LevelFlowContent::buildProgressObjects(GameContent::get(), AssetLibrary::get()); });
        b.step([] { LevelFlowContent::buildEnvironment(); });
        b.step([] { DuelContent::buildSceneObjects(); });
        b.step([] { ArmyContent::buildSceneObjects(AssetLibrary::get()); });
        b.step([] { LevelFlowContent::buildFlowObjects(GameContent::get()); });
        b.step([] { ScreensContent::buildSceneObjects(); });
    });
    engine::SceneManager::registerScene(kMap, "map", "scenes/map",
                                        [](engine::SceneBuild& b) { MapContent::buildMapScene(b); });
}

}  // namespace game
