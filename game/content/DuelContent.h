// DuelContent: the level data records, the base card template, and the duel's scene
// objects (table with "DeckPos"/"DealPos", both players, "PlayerMoveCamera").
#pragma once

#include <cstddef>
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
    // What a level record may hold; the validator refuses anything beyond. A deal must fit
    // the table (56 x 38 units, cards 8 x 10), and a level must be played out in minutes.
    static constexpr size_t kMaxLevels = 1000;
    static constexpr size_t kMaxDeals = 6;
    static constexpr int kMaxGridX = 8;
    static constexpr int kMaxGridY = 4;
    // Grid cells of one deal (entries past sizeX x sizeY are never placed).
    static constexpr size_t kMaxCells = 32;
    static constexpr size_t kMaxOperationLength = 16;
    static constexpr int kMaxDepth = 1000;
    static constexpr double kMaxCardScale = 4.0;
    static constexpr double kMaxCellSize = 50.0;

    // Reads every assets/levels/*.json in name order; a record with any fault is left out and
    // each fault reported as "assets/levels/<file>: <field path>: <reason>".
    static void loadLevels(const std::filesystem::path& assetsDir, GameContent& content,
                           ContentErrors& errors);
    // Parses and checks one record; null when it has errors.
    static std::shared_ptr<LevelDataAsset> parseLevel(const std::string& jsonText, const std::string& file,
                                                      ContentErrors& errors);
    // The base card (baseCard): an 8 x 10 card on "CardsLayer" with its five faces.
    static void buildTemplates(AssetLibrary& library);
    // Into the scene being built (or the active scene): "PlayerMoveCamera", the human and the
    // computer side, and the table with its CardsMode, in that root order.
    static void buildSceneObjects();
};

}  // namespace game
