// LevelFlowContent: themes and level objects, and the game scene's progress, environment
// and flow objects (A/B test, progress store, camera, light, level controller, coin flip,
// hints, ads facade, attribution).
#pragma once

#include <filesystem>

#include "game/content/ContentError.h"

namespace game {

struct GameContent;
class AssetLibrary;

class LevelFlowContent {
public:
    static void loadThemes(const std::filesystem::path& assetsDir, GameContent& content, ContentErrors& errors);
    static void loadLevelObjects(const std::filesystem::path& assetsDir, GameContent& content,
                                 ContentErrors& errors);
    static void buildTemplates(const GameContent& content, AssetLibrary& library);
    // Into the scene being built, in this order.
    static void buildProgressObjects(const GameContent& content, const AssetLibrary& library);
    static void buildEnvironment(const GameContent& content);
    static void buildFlowObjects(const GameContent& content, const AssetLibrary& library);
};

}  // namespace game
