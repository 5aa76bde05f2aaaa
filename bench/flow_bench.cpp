// The level flow's costs: reading the themes and level objects at start-up, one reload of
// the game scene (progress objects, environment, flow objects, the level object and its
// theme), and the card-click hint's scan of a full deal.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFlowContent.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardClickTutorial.h"
#include "game/duel/GameDealData.h"
#include "game/level/GameSettings.h"

namespace {

std::string readAsset(const char* name) {
    std::ifstream in(game::GameContent::defaultAssetsDir() / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BM_ParseThemesAndLevelObjects(benchmark::State& state) {
    std::string themes = readAsset("themes.json");
    std::string levels = readAsset("level_objects.json");
    for (auto _ : state) {
        game::ContentErrors errors;
        auto t = game::LevelFlowContent::parseThemes(themes, "themes.json", errors);
        auto l = game::LevelFlowContent::parseLevelObjects(levels, "level_objects.json", t, errors);
        benchmark::DoNotOptimize(l.data());
    }
}
BENCHMARK(BM_ParseThemesAndLevelObjects)->Unit(benchmark::kMicrosecond);

// A reload of the game scene as the scene fade does it, with the shipped themes and level objects.
void BM_GameSceneReload(benchmark::State& state) {
    engine::RuntimeConfig cfg;
    engine::Runtime& rt = engine::Runtime::boot(cfg);
    game::ContentErrors errors;
    game::GameContent content;
    content.config.clearSaves = false;
    game::LevelFlowContent::loadThemes(game::GameContent::defaultAssetsDir(), content, errors);
    game::LevelFlowContent::loadLevelObjects(game::GameContent::defaultAssetsDir(), content, errors);
    game::GameContent::set(std::move(content));
    game::AssetLibrary::build(game::GameContent::get());
    engine::SceneManager::registerScene(1, "game", "scenes/game", [](engine::SceneBuild& b) {
        b.step([] {
            game::LevelFlowContent::buildProgressObjects(game::GameContent::get(), game::AssetLibrary::get());
        });
        b.step([] { game::LevelFlowContent::buildEnvironment(); });
        b.step([] {
            game::LevelFlowContent::buildFlowObjects(game::GameContent::get());
        });
    });
    int level = 1;
    for (auto _ : state) {
        game::GameSettings::setCurLevel(level++);
        engine::SceneManager::loadScene(1);
        rt.frame();
        rt.frame();
    }
    state.counters["props_per_level"] = double(game::GameContent::get().levelObjects.front().props.size());
    engine::Runtime::shutdown(false);
    engine::ProcessState::reset();
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMicrosecond);

// A 6 x 6 deal, every card free and dealt: the worst case of one placement check.
void BM_BestCardScan(benchmark::State& state) {
    engine::RuntimeConfig cfg;
    engine::Runtime::boot(cfg);
    auto* player = engine::GameObject::create("Player")->addComponent<game::BaseCardsPlayer>();
    auto* ai = engine::GameObject::create("AI")->addComponent<game::BaseCardsPlayer>();
    player->init(120, ai);
    ai->init(120, player);
    game::GameDealData deal;
    const char* ops[] = {"+5", "x2", "-10", "/3", "+20%", "s5", "m1", "?+7", "x3"};
    for (int i = 0; i < 36; ++i) {
        auto* card = engine::GameObject::create("Card")->addComponent<game::Card>();
        card->setOperation(ops[i % 9]);
        card->onDealt();
        deal.cards.emplace_back(card);
    }
    for (auto _ : state) benchmark::DoNotOptimize(game::CardClickTutorial::findBestCard(deal, *player).best);
    engine::Runtime::shutdown(false);
    engine::ProcessState::reset();
}
BENCHMARK(BM_BestCardScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
