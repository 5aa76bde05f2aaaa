// Costs of the game's screens: building them with the game scene (every window, popup and the
// HUD, about 150 UI objects), and an idle frame with all of them loaded while the HUD shows.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/GameScenes.h"
#include "game/content/ScreensContent.h"
#include "game/ui/GameStartLoadingOverlay.h"
#include "game/ui/UIManager.h"

namespace {

using namespace engine;

void registerScreensScene() {
    SceneManager::registerScene(game::GameScenes::kGame, "game", "scenes/game", [](SceneBuild& b) {
        b.step([] {
            game::ScreensContent::buildSceneObjects();
        });
    });
}

void BM_BuildAndActivateGameScreens(benchmark::State& state) {
    Runtime& rt = Runtime::boot({});
    registerScreensScene();
    for (auto _ : state) {
        SceneManager::loadScene(game::GameScenes::kGame);
        rt.frame();
    }
    Runtime::shutdown(false);
    SceneManager::clearRegisteredScenes();
}
BENCHMARK(BM_BuildAndActivateGameScreens)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleScreens(benchmark::State& state) {
    Runtime& rt = Runtime::boot({});
    registerScreensScene();
    SceneManager::loadScene(game::GameScenes::kGame);
    rt.runFrames(2);
    game::GameStartLoadingOverlay::Deactivate();
    rt.runFrames(3);
    game::UIManager::current->onGameStarted();
    for (auto _ : state) rt.frame();
    Runtime::shutdown(false);
    SceneManager::clearRegisteredScenes();
}
BENCHMARK(BM_FrameWithIdleScreens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
