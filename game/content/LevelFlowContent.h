// LevelFlowContent: themes and level objects, and the game scene's progress, environment
// and flow objects (A/B test, progress store, camera, light, level controller, coin flip,
// hints, ads facade, attribution).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/ContentError.h"
#include "game/content/LevelObjectRecord.h"
#include "game/level/SettingConfig.h"

namespace game {

struct GameContent;
class AssetLibrary;

class LevelFlowContent {
public:
    // What themes and level objects may hold; the validator refuses anything beyond.
    static constexpr size_t kMaxThemes = 256;
    static constexpr int kMaxSettingID = 1'000'000;
    static constexpr size_t kMaxLevelObjects = 256;
    static constexpr size_t kMaxProps = 256;
    static constexpr float kMaxPropPosition = 2000.f;
    static constexpr float kMaxPropRotation = 3600.f;
    static constexpr float kMaxPropScale = 2000.f;
    static constexpr double kMaxCameraAddDist = 500.0;

    // Read <assetsDir>/themes.json and <assetsDir>/level_objects.json (after the themes).
    static void loadThemes(const std::filesystem::path& assetsDir, GameContent& content,
                           ContentErrors& errors);
    static void loadLevelObjects(const std::filesystem::path& assetsDir, GameContent& content,
                                 ContentErrors& errors);
    // Parse and check one file's text; `file` names it in the messages.
    static std::vector<SettingConfig> parseThemes(const std::string& jsonText, const std::string& file,
                                                  ContentErrors& errors);
    // Every level object's settingsID must name one of `themes`.
    static std::vector<LevelObjectRecord> parseLevelObjects(const std::string& jsonText,
                                                            const std::string& file,
                                                            const std::vector<SettingConfig>& themes,
                                                            ContentErrors& errors);
    // The level templates (a LevelObject at each root, the scenery below) into levelsPrefabs.
    static void buildTemplates(const GameContent& content, AssetLibrary& library);
    // Into the scene being built, in this order.
    static void buildProgressObjects(const GameContent& content, const AssetLibrary& library);
    static void buildEnvironment();
    static void buildFlowObjects(const GameContent& content);
};

}  // namespace game
