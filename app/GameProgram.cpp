#include "app/GameProgram.h"

#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/GameScenes.h"
#include "game/services/Services.h"

namespace app {

int runGame(const ProgramOptions& options) {
    std::filesystem::path assets = options.assetsDir.empty() ? game::GameContent::defaultAssetsDir() : options.assetsDir;
    game::ContentErrors errors;
    game::GameContent content = game::GameContent::load(assets, errors);
    if (!errors.empty()) {
        std::cerr << errors.text() << "tallyfront: the content has errors; not starting\n";
        return 1;
    }
    if (options.clearSaves) content.config.clearSaves = true;
    game::GameContent::set(std::move(content));

    engine::RuntimeConfig cfg;
    cfg.headless = true;
    cfg.seed = options.seed;
    cfg.dataDir = engine::DataDirectory::resolve(options.dataDir);
    cfg.screenWidth = options.screenWidth;
    cfg.screenHeight = options.screenHeight;
    engine::Runtime& rt = engine::Runtime::boot(cfg);
    game::Services::useAnalyticsFile(options.analyticsLog.empty() ? cfg.dataDir / "analytics.jsonl"
                                                                   : options.analyticsLog);
    game::AssetLibrary::build(game::GameContent::get());
    game::GameScenes::registerAll();
    engine::SceneManager::loadScene(game::GameScenes::kLoading);

    int64_t frames = 0;
    int64_t limit = options.maxFrames > 0 ? options.maxFrames : 600;
    while (!rt.isQuitRequested() && frames < limit) {
        rt.frame();
        ++frames;
    }
    engine::Runtime::shutdown(true);
    return 0;
}

}  // namespace app
