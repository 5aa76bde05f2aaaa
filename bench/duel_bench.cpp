// The duel's costs: laying out the table of the biggest shipped level at scene load, the
// computer's choice on a full deal, and a whole headless duel between two computer sides.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/content/AssetLibrary.h"
#include "game/content/DuelContent.h"
#include "game/content/GameContent.h"
#include "game/content/GameLayers.h"
#include "game/duel/AICardPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardsMode.h"
#include "game/level/GameSettings.h"

namespace {

// A runtime with the card template and a progress store playing the shipped level with the
// most cards.
class DuelBench {
public:
    DuelBench() {
        engine::RuntimeConfig cfg;
        cfg.headless = true;
        rt = &engine::Runtime::boot(cfg);
        game::GameLayers::setUp();
        {
            // Templates are created under the asset scene's scope, while clearScene walks the
            // roots of the active scene.
            engine::SceneManager::CreationScope scope(engine::SceneManager::assetScene());
            game::DuelContent::buildTemplates(library);
        }
        game::GameContent content;
        game::ContentErrors errors;
        game::DuelContent::loadLevels(game::GameContent::defaultAssetsDir(), content, errors);
        size_t most = 0;
        for (const auto& level : content.levels) {
            size_t n = 0;
            // Only cards with a non-empty cardOperation count, summed over all deals of the level:
            // deals with 6 and 9 such cards give 15.
            for (const auto& deal : level->deals)
                for (const auto& c : deal.cardsData) n += c.cardOperation.empty() ? 0 : 1;
            // The strict comparison keeps the first level on a tie: counts 12, 15, 15 pick the
            // second level. If no level has a counted card, record stays null and cards stays 0.
            if (n > most) {
                most = n;
                record = level;
            }
        }
        cards = int(most);
        engine::GameObject* go = engine::GameObject::create("GameSettings");
        // The object stays inactive until CLEAR_SAVES and baseCard are set, so the component is
        // activated with both in place.
        go->setActive(false);
        auto* gs = go->addComponent<game::GameSettings>();
        gs->CLEAR_SAVES = false;
        gs->baseCard = library.baseCard;
        go->setActive(true);
        game::GameSettings::setCurLevel(40);
        game::GameSettings::instance->chosenLevelData = record;
    }
    // The runtime shuts down in the destructor body, before the members library and record are
    // released.
    ~DuelBench() { engine::Runtime::shutdown(false); }

    // Builds the table inactive, so the two position children and both players exist before
    // activation. The players are scene roots of their own, not children of the table.
    game::CardsMode* buildTable() {
        engine::GameObject* go = engine::GameObject::create("Table");
        go->setActive(false);
        engine::GameObject::create("DeckPos", go->transform());
        engine::GameObject::create("DealPos", go->transform());
        auto* mode = go->addComponent<game::CardsMode>();
        mode->players = {side("Player"), side("Computer")};
        go->setActive(true);
        return mode;
    }
    game::AICardPlayer* side(const char* name) {
        return engine::GameObject::create(name)->addComponent<game::AICardPlayer>();
    }
    // Destroys the active scene's roots at once, sparing the one with GameSettings, so the next
    // buildTable still finds the chosen level and the card template.
    void clearScene() {
        for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects())
            if (!root->getComponent<game::GameSettings>()) engine::Object::destroyImmediate(root);
    }

    engine::Runtime* rt = nullptr;
    game::AssetLibrary library;
    std::shared_ptr<const game::LevelDataAsset> record;
    int cards = 0;
};

void BM_TableLayoutOfTheBiggestLevel(benchmark::State& state) {
    DuelBench bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.buildTable());
        // Clearing is kept out of the measured time but must happen each round, or tables and
        // players would pile up.
        state.PauseTiming();
        bench.clearScene();
        state.ResumeTiming();
    }
    state.counters["cards"] = bench.cards;
}
BENCHMARK(BM_TableLayoutOfTheBiggestLevel)->Unit(benchmark::kMicrosecond);

void BM_ComputerChoiceOnAFullDeal(benchmark::State& state) {
    DuelBench bench;
    game::CardsMode* table = bench.buildTable();
    table->startNextDeal();
    // The cast holds because side() creates both players as AICardPlayer; index 1 is the one named
    // Computer.
    auto* computer = static_cast<game::AICardPlayer*>(table->players[1].get());
    for (auto _ : state) benchmark::DoNotOptimize(computer->chooseCard());
    state.counters["deal_cards"] = double(table->deals[0].cards.size());
}
BENCHMARK(BM_ComputerChoiceOnAFullDeal);

void BM_HeadlessDuelOfTheBiggestLevel(benchmark::State& state) {
    DuelBench bench;
    int64_t frames = 0;
    for (auto _ : state) {
        // Building the table is inside the timed part, so its cost counts towards the duel.
        game::CardsMode* table = bench.buildTable();
        table->startGame(true);
        while (!table->gameFinished()) {
            bench.rt->frame();
            ++frames;
        }
        state.PauseTiming();
        bench.clearScene();
        state.ResumeTiming();
    }
    // An average over all duels: 600 frames in 3 iterations give 200. The rate below divides the
    // total by measured time, without the paused clearing.
    state.counters["frames_per_duel"] = double(frames) / double(state.iterations());
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessDuelOfTheBiggestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
