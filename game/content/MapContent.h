// MapContent: the map templates (hexes, areas, camera) and the map scene.
//
// A map file, assets/maps/<name>.json (maps are played in file-name order):
//   {"name": "Green Vale", "background": "#2e6f8e",
//    "camera": {"position": [x, y, z], "lookAt": [x, y, z], "fieldOfView": 40},
//    "areas": [{"name": "Meadow", "lockedByDefault": false, "color": "#8fd16a",
//               "nextAreas": ["Old Woods"], "firstAreaMapHexes": ["gv_m2"],
//               "hexes": [{"saveID": "gv_m2", "q": 1, "r": 0, "isFightHex": true, "nextMapHexes": ["gv_m5"]},
//                         {"saveID": "gv_m1", "q": 0, "r": 0, "scenery": "house"}, ...]}, ...]}
// saveIDs are the stored-settings keys of the hexes; areas are linked by name, hexes by saveID.
#pragma once

#include <cstddef>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/content/ContentError.h"
#include "game/content/MapRecord.h"

namespace engine {
class GameObject;
class SceneBuild;
}  // namespace engine

namespace game {

struct GameContent;
class AssetLibrary;

class MapContent {
public:
    // What a map template may hold; the validator refuses anything beyond.
    static constexpr size_t kMaxMaps = 64;
    static constexpr size_t kMaxAreas = 64;
    static constexpr size_t kMaxHexesPerMap = 1024;
    // Links of one hex or area (nextMapHexes, nextAreas, firstAreaMapHexes).
    static constexpr size_t kMaxLinks = 32;
    static constexpr int kMaxHexCoordinate = 100;
    static constexpr float kMaxCoordinate = 10000.f;

    // Circumradius of a hex in world units.
    static constexpr float kHexRadius = 1.f;
    // The scenery kinds a non-fight hex may show.
    static const std::vector<std::string>& sceneryKinds();

    // Reads every assets/maps/*.json in name order.
    static void loadMaps(const std::filesystem::path& assetsDir, GameContent& content, ContentErrors& errors);
    // Parses and checks one map; none when it has errors.
    static std::optional<MapRecord> parseMap(const std::string& jsonText, const std::string& file,
                                             ContentErrors& errors);
    // The checks of parseMap on a map already in memory: ids, links, areas, and whether the
    // unlock rules can complete every area.
    static void validate(const MapRecord& def, ContentErrors& errors);

    // Builds every map into library.gameMapsPrefabs, in the scene being created into.
    static void buildTemplates(const GameContent& content, AssetLibrary& library);
    // One map template: a GameMap root with its camera, title, areas and hexes.
    static engine::GameObject* buildTemplate(const MapRecord& def);
    // The centre of the hex at axial (q, r), on the map's ground plane.
    static engine::Vec3 hexPosition(int q, int r);

    // Scene 2: the map manager with the library's templates, its event system, light and hint.
    static void buildMapScene(engine::SceneBuild& build);
    static void buildMapScene(engine::SceneBuild& build,
                              std::vector<engine::Ref<engine::GameObject>> templates);
};

}  // namespace game
