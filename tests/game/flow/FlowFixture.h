// A game scene of the level flow's own objects (A/B test, progress store, environment,
// controller, coin flip, hints, ads facade, attribution) on small authored content, with the
// analytics file the local clients write.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/common/RectTransformExtensions.h"
#include "game/common/SceneObjectHelper.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/LevelFlowContent.h"
#include "game/services/Services.h"
#include "tests/support/TestRuntime.h"

namespace flowtest {

inline const char* kThemes = R"({"themes": [
  {"settingID": 0, "name": "Day", "ambienceSoundID": "birds", "skyColor": "#102030", "fogColor": "#405060",
   "verticalFogColor": "#708090"},
  {"settingID": 1, "name": "Dusk", "ambienceSoundID": "wind", "equatorColor": "#A0B0C0"}
]})";

inline const char* kLevelObjects = R"({"levelObjects": [
  {"name": "First", "settingsID": 0, "props": [{"name": "Tree", "mesh": "Cylinder", "position": [40, 2, 10]}]},
  {"name": "Second", "settingsID": 1, "camera": {"addDist": 4},
   "props": [{"name": "Rock", "mesh": "Sphere", "position": [-40, 1, 10]}]}
]})";

// A fresh process per test; scene 1 is the game scene built from the flow's content.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        firstMoves = {game::FirstMoveEnum::PLAYER, game::FirstMoveEnum::PLAYER, game::FirstMoveEnum::AI,
                      game::FirstMoveEnum::RANDOM};
        setUpProcess();
    }

    // Content, templates, the scene list and the analytics file of one process.
    void setUpProcess() {
        game::GameContent c;
        c.config.clearSaves = false;
        c.config.attributionDevKey = "dev-key-123";
        c.config.attributionAppId = "app.id.456";
        c.config.abTestVariants = variants;
        c.config.abTestVersion = abTestVersion;
        for (game::FirstMoveEnum f : firstMoves) {
            auto level = std::make_shared<game::LevelDataAsset>();
            level->firstMove = f;
            c.levels.push_back(level);
        }
        game::ContentErrors errors;
        c.themes = game::LevelFlowContent::parseThemes(kThemes, "themes.json", errors);
        c.levelObjects =
            game::LevelFlowContent::parseLevelObjects(kLevelObjects, "level_objects.json", c.themes, errors);
        EXPECT_TRUE(errors.empty()) << errors.text();
        game::GameContent::set(std::move(c));
        game::AssetLibrary::build(game::GameContent::get());
        game::Services::useAnalyticsFile(analyticsPath());
        bool noCoinFlip = isWithoutCoinFlip;
        engine::SceneManager::registerScene(1, "game", "scenes/game", [noCoinFlip](engine::SceneBuild& b) {
            b.step([] {
                game::LevelFlowContent::buildProgressObjects(game::GameContent::get(),
                                                             game::AssetLibrary::get());
            });
            b.step([] { game::LevelFlowContent::buildEnvironment(); });
            b.step([noCoinFlip, scene = b.scene()] {
                game::LevelFlowContent::buildFlowObjects(game::GameContent::get());
                // The screens bring the game scene's event system; these tests have none of them.
                engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
                if (!noCoinFlip) return;
                for (engine::GameObject* root : scene.rootGameObjects())
                    if (root->name() == "CoinFlipMoveDraw") engine::Object::destroyImmediate(root);
            });
        });
    }

    // Loads the game scene; after this the scene has run its first frame.
    void loadGame() {
        engine::SceneManager::loadScene(1);
        rt.frames(2);
    }

    void restartProcess(bool cleanExit) {
        rt.restartProcess(cleanExit);
        setUpProcess();
    }

    std::filesystem::path analyticsPath() const { return rt.dataDir() / "analytics.jsonl"; }

    std::vector<std::string> analytics() const {
        std::vector<std::string> lines;
        std::ifstream in(analyticsPath());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The lines written since `from`.
    std::vector<std::string> analyticsFrom(size_t from) const {
        auto all = analytics();
        return from < all.size() ? std::vector<std::string>(all.begin() + long(from), all.end())
                                 : std::vector<std::string>{};
    }
    int countLines(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : analytics()) n += l.find(fragment) != std::string::npos;
        return n;
    }

    // The centre of a UI element in screen pixels.
    static engine::Vec2 centreOf(engine::GameObject* go) {
        return game::RectTransformExtensions::getWorldRect(go->getComponent<engine::RectTransform>())
            .center();
    }

    testsupport::TestRuntime rt;
    std::vector<game::FirstMoveEnum> firstMoves;
    int variants = 1;
    std::string abTestVersion = "1.0.0";
    bool isWithoutCoinFlip = false;
};

}  // namespace flowtest
