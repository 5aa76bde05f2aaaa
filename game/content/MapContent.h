// MapContent: the map templates (hexes, areas, camera) and the map scene.
#pragma once

#include <filesystem>

#include "game/content/ContentError.h"

namespace engine {
class SceneBuild;
}

namespace game {

struct GameContent;
class AssetLibrary;

class MapContent {
public:
    // Reads every assets/maps/*.json in name order.
    static void loadMaps(const std::filesystem::path& assetsDir, GameContent& content, ContentErrors& errors);
    static void buildTemplates(const GameContent& content, AssetLibrary& library);
    static void buildMapScene(engine::SceneBuild& build);
};

}  // namespace game
