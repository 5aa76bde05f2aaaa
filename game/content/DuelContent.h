// DuelContent: the level data records, the base card template, and the duel's scene
// objects (table with "DeckPos"/"DealPos", both players, "PlayerMoveCamera").
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/content/ContentError.h"
#include "game/level/LevelDataAsset.h"

namespace game {

struct GameContent;
class AssetLibrary;

class DuelContent {
public:
    // Reads every assets/levels/*.json in name order.
    static void loadLevels(const std::filesystem::path& assetsDir, GameContent& content,
                           ContentErrors& errors);
    // Parses and checks one record; null when it has errors.
    static std::shared_ptr<LevelDataAsset> parseLevel(const std::string& jsonText, const std::string& file,
                                                      ContentErrors& errors);
    static void buildTemplates(AssetLibrary& library);
    // Into the scene being built.
    static void buildSceneObjects(const AssetLibrary& library);
};

}  // namespace game
