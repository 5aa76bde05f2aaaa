/*
 * Gathers the templates from every content builder into one library and keeps it in a single
 * process-wide slot. A build fills a local library first and moves it into the slot last, so
 * readers see the earlier set, or an empty one, until the final builder returns.
 */
#include "game/content/AssetLibrary.h"

#include <optional>

#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "game/content/ArmyContent.h"
#include "game/content/DuelContent.h"
#include "game/content/GameContent.h"
#include "game/content/GameLayers.h"
#include "game/content/LevelFlowContent.h"
#include "game/content/MapContent.h"
#include "game/content/ScreensContent.h"

namespace game {

namespace {
std::optional<AssetLibrary>& built() {
    static std::optional<AssetLibrary> lib;
    return lib;
}
engine::ProcessState::Registrar resetLibrary([] { built().reset(); });
}  // namespace

void AssetLibrary::build(const GameContent& content) {
    AssetLibrary lib;
    // The scope lasts to the end of the function, so it must open before the first builder runs.
    engine::SceneManager::CreationScope scope(engine::SceneManager::assetScene());
    GameLayers::setUp();
    DuelContent::buildTemplates(lib);
    ArmyContent::buildTemplates(lib);
    LevelFlowContent::buildTemplates(content, lib);
    ScreensContent::buildTemplates(lib);
    MapContent::buildTemplates(content, lib);
    built() = std::move(lib);
}

const AssetLibrary& AssetLibrary::get() {
    static const AssetLibrary empty;
    return built() ? *built() : empty;
}

bool AssetLibrary::isBuilt() {
    return built().has_value();
}

}  // namespace game
