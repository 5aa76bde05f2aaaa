/*
 * Turns map JSON into checked records, the records into GameObject templates, and lays out the
 * scene that uses those templates. loadMaps reads the files, parseMap converts each text, and
 * validate checks the result, ending with a simulated play-through; a record reaches content.maps
 * only if its parse and checks add no error. buildTemplates then builds one template per record
 * into the asset library, and buildMapScene hands the templates to a GameMapsManager. The steps
 * have to run in that order, because each reads what the one before it stored. Problems are
 * collected in a shared ContentErrors, so one bad map does not stop the others from loading and
 * the caller has to look there for failures.
 */
#include "game/content/MapContent.h"
#include "game/common/CanvasOrders.h"
#include "game/common/MapSceneNames.h"
#include "game/content/ContentFiles.h"
#include "game/content/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>


#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/Palette.h"
#include "game/content/SceneParts.h"
#include "game/content/UiParts.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapClickTutorial.h"
#include "game/map/MapHex.h"
#include "game/map/MapHexesArea.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec3;

namespace {

// Square root of 3, which relates a hexagon's radius to its width. hexPosition and the box
// colliders in buildTemplate both use it, so the spacing of the hexes and the size of their boxes
// stay in step.
constexpr float kSqrt3 = 1.7320508f;

// Keys the game keeps its own progress under: a hex stored there would overwrite it.
const std::set<std::string, std::less<>> kReservedKeys = {
    "Level",
    "NumLevelsStart",
    "x_NumMoney",
    "NumKeys",
    "lastLevelDataSelectLevel",
    "lastPlayedLevelDataLevels",
    "NeedSendLevelFinishEvent",
    "ABTestIdx",
    "LastABTestVer",
    "CoinFlipTutorialWasShown",
    "CardClickTutorialWasShown",
    "GameMapHexCompletedSaveID",
    "WasFirstLevelComplete",
    "curGameMapIdx",
    "GDPRSET",
    "VibrationOn",
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Zero-based JSON paths for messages, used by parseMap, validate and checkCompletable alike so
// that their errors point at a place in the same way. For example, hexPath(2, 5) gives
// "areas[2].hexes[5]".
std::string areaPath(size_t a) {
    return "areas[" + std::to_string(a) + "]";
}
std::string hexPath(size_t a, size_t h) {
    return areaPath(a) + ".hexes[" + std::to_string(h) + "]";
}

// Plays the unlock rules on a fresh map, clicking every playable fight hex, and names the
// areas that never complete.
void checkCompletable(const MapRecord& def, const std::string& file, ContentErrors& errors) {
    // State of one hex during the simulation. The pointer refers into def, which is const and
    // outlives this call, so no hex is copied. The lookups below use at(), which throws on an
    // unknown name; validate therefore calls this function only after every link has resolved.
    struct HexState {
        const MapRecord::Hex* hex;
        size_t area;
        bool isAvailable = false, isUnlocked = false, isComplete = false;
    };
    std::vector<HexState> hexes;
    std::unordered_map<std::string, size_t> hexIdx;
    std::unordered_map<std::string, size_t> areaIdx;
    for (size_t a = 0; a < def.areas.size(); ++a) {
        areaIdx.emplace(def.areas[a].name, a);
        for (const auto& h : def.areas[a].hexes) {
            // The index is taken before the push, so it is the slot the hex is about to fill.
            // Areas and hexes are flattened into one list because nextMapHexes may lead from one
            // area into another.
            hexIdx.emplace(h.saveID, hexes.size());
            hexes.push_back({&h, a});
        }
    }
    std::vector<bool> isOpen(def.areas.size(), false), isDone(def.areas.size(), false);

    auto unlockHex = [&](size_t i) {
        hexes[i].isUnlocked = true;
        hexes[i].isAvailable = true;
    };
    // Completing a hex unlocks everything it links to, whether or not the target's area has opened
    // yet. A target that is unlocked early keeps that flag, as nothing in the simulation clears
    // one.
    auto completeHex = [&](size_t i) {
        hexes[i].isComplete = true;
        unlockHex(i);
        for (const auto& next : hexes[i].hex->nextMapHexes) unlockHex(hexIdx.at(next));
    };
    // The early return makes repeated calls harmless: two finished areas may both list the same
    // next area. An area without firstAreaMapHexes starts at its first listed hex, so the order of
    // "hexes" in the JSON matters for such an area.
    auto openArea = [&](size_t a) {
        if (isOpen[a]) return;
        isOpen[a] = true;
        const MapRecord::Area& area = def.areas[a];
        for (const auto& h : area.hexes) hexes[hexIdx.at(h.saveID)].isAvailable = true;
        if (!area.firstAreaMapHexes.empty()) {
            for (const auto& id : area.firstAreaMapHexes) unlockHex(hexIdx.at(id));
        } else if (!area.hexes.empty()) {
            unlockHex(hexIdx.at(area.hexes.front().saveID));
        }
    };

    for (size_t a = 0; a < def.areas.size(); ++a)
        if (!def.areas[a].lockedByDefault) openArea(a);
    // Repeats until a whole pass changes nothing. Several passes may be needed, since an area can
    // open one that stands earlier in the list and has already been looked at in this pass. The
    // loop ends even when links form a circle: each pass that sets isChanged also sets at least
    // one isComplete or isDone flag, and these are never cleared.
    for (bool isChanged = true; isChanged;) {
        isChanged = false;
        for (size_t i = 0; i < hexes.size(); ++i) {
            if (hexes[i].hex->isFightHex && hexes[i].isUnlocked && !hexes[i].isComplete) {
                completeHex(i);
                isChanged = true;
            }
        }
        for (size_t a = 0; a < def.areas.size(); ++a) {
            if (!isOpen[a] || isDone[a]) continue;
            const MapRecord::Area& area = def.areas[a];
            // An area without fight hexes passes at once, because all_of is true for an empty
            // selection. Such an area is done as soon as it opens and passes straight on to its
            // nextAreas.
            bool isAllFightsDone =
                std::all_of(area.hexes.begin(), area.hexes.end(), [&](const MapRecord::Hex& h) {
                    return !h.isFightHex || hexes[hexIdx.at(h.saveID)].isComplete;
                });
            if (!isAllFightsDone) continue;
            isDone[a] = true;
            isChanged = true;
            // Every fight hex here is complete by now, so those still incomplete are scenery
            // hexes. Completing them fires their own nextMapHexes, which can unlock a fight hex
            // elsewhere. With the setting off, links that start at scenery hexes are never
            // followed in this simulation.
            if (def.completeNonFightHexesOnFightsComplete)
                for (const auto& h : area.hexes)
                    if (!hexes[hexIdx.at(h.saveID)].isComplete) completeHex(hexIdx.at(h.saveID));
            for (const auto& next : area.nextAreas) openArea(areaIdx.at(next));
        }
    }

    // An area that is not done either never opened or is held up by its fight hexes. The loop
    // above stops only when no unlocked fight hex is left incomplete, so in an open, unfinished
    // area the incomplete fight hexes are exactly the locked ones, and the list of names cannot be
    // empty.
    for (size_t a = 0; a < def.areas.size(); ++a) {
        if (isDone[a]) continue;
        const MapRecord::Area& area = def.areas[a];
        std::string where = areaPath(a) + " (" + quoted(area.name) + ")";
        if (!isOpen[a]) {
            errors.add(file, where, "never opens: no completed area lists it in \"nextAreas\"");
            continue;
        }
        std::string stuck;
        for (const auto& h : area.hexes)
            if (h.isFightHex && !hexes[hexIdx.at(h.saveID)].isUnlocked)
                stuck += (stuck.empty() ? "" : ", ") + quoted(h.saveID);
        errors.add(file, where,
                   "can never be completed: fight hexes " + stuck +
                       " are never unlocked by \"firstAreaMapHexes\" or any \"nextMapHexes\"");
    }
}

}  // namespace

// The names validate accepts for "scenery", in the order its message lists them. A new kind also
// needs an entry in sceneryParts, or in sceneryTile if it differs by its tile alone, as "water"
// does; with neither, the hex shows a bare tile in the area's colour.
const std::vector<std::string>& MapContent::sceneryKinds() {
    static const std::vector<std::string> kinds = {"tree",  "pine", "rock",     "house", "water",
                                                   "tower", "dune", "mountain", "snow"};
    return kinds;
}

// Converts axial grid coordinates to a point on the ground plane. A step in q moves a full hex
// width along x; a step in r moves 1.5 radii along z and half a width along x, which staggers the
// rows. For q = 1, r = 2 and radius R, x is R * 1.732 * (1 + 1) = 3.464 R and z is 3 R. All six
// neighbours lie 1.732 R from a hex's centre.
engine::Vec3 MapContent::hexPosition(int q, int r) {
    return {kHexRadius * kSqrt3 * (float(q) + float(r) * 0.5f), 0.f, kHexRadius * 1.5f * float(r)};
}

// Works in two stages. The reader first converts the whole document, filling gaps with fallback
// values and carrying on, so that one run can report many mistakes. Only if it counted no error
// does validate check how the parts fit together. The result is empty if either stage complained,
// and the reasons are in errors.
std::optional<MapRecord> MapContent::parseMap(const std::string& jsonText, const std::string& file,
                                              ContentErrors& errors) {
    using Object = ContentReader::Object;
    ContentReader in(file, errors);
    if (!in.parse(jsonText)) return std::nullopt;
    Object root = in.rootObject();
    if (!root.isValid()) return std::nullopt;
    constexpr size_t kName = ContentReader::kMaxNameLength;
    // The JSON key is spelled "Fighs" here and in the read below, while the field it fills says
    // "Fights". Map files have to match the JSON spelling, and both places have to change
    // together.
    root.allowOnly({"name", "background", "completeNonFightHexesOnFighsComplete", "camera", "areas"});
    MapRecord def;
    def.sourceName = file;
    def.name = root.text("name", kName, true).value_or("");
    def.background = root.color("background", false).value_or(def.background);
    def.completeNonFightHexesOnFightsComplete = root.boolean("completeNonFightHexesOnFighsComplete")
                                                    .value_or(def.completeNonFightHexesOnFightsComplete);
    if (std::optional<Object> cam = root.object("camera", true)) {
        cam->allowOnly({"position", "lookAt", "fieldOfView"});
        def.cameraPosition = cam->vec3("position", kMaxCoordinate, true).value_or(def.cameraPosition);
        def.cameraLookAt = cam->vec3("lookAt", kMaxCoordinate, true).value_or(def.cameraLookAt);
        def.cameraFieldOfView = cam->number("fieldOfView", 1.0, 179.0, true).value_or(def.cameraFieldOfView);
    }
    // Running total over all areas, because the hex limit applies to the map and not to one area.
    // Areas of 30 and 40 hexes count as 70 when the second is read. Once the total passes the
    // limit it stays above it, so that area and each later one with a hex list get the error and
    // their hexes are skipped.
    size_t hexCount = 0;
    const ContentReader::Json* areas = root.list("areas", kMaxAreas, true);
    for (size_t a = 0; areas && a < areas->size(); ++a) {
        Object aj(in, (*areas)[a], areaPath(a));
        if (!aj.isValid()) continue;
        aj.allowOnly({"name", "lockedByDefault", "color", "nextAreas", "firstAreaMapHexes", "hexes"});
        MapRecord::Area area;
        area.name = aj.text("name", kName, true).value_or("");
        area.lockedByDefault = aj.boolean("lockedByDefault").value_or(area.lockedByDefault);
        area.color = aj.color("color", false).value_or(area.color);
        area.nextAreas = aj.names("nextAreas", kMaxLinks);
        area.firstAreaMapHexes = aj.names("firstAreaMapHexes", kMaxLinks);
        const ContentReader::Json* hexes = aj.list("hexes", kMaxHexesPerMap, true);
        if (hexes && (hexCount += hexes->size()) > kMaxHexesPerMap) {
            aj.error("hexes", "brings the map to " + std::to_string(hexCount) + " hexes; at most " +
                                  std::to_string(kMaxHexesPerMap));
            hexes = nullptr;
        }
        for (size_t h = 0; hexes && h < hexes->size(); ++h) {
            Object hj(in, (*hexes)[h], hexPath(a, h));
            if (!hj.isValid()) continue;
            hj.allowOnly({"saveID", "q", "r", "isFightHex", "nextMapHexes", "scenery"});
            MapRecord::Hex hex;
            hex.saveID = hj.text("saveID", kName, true).value_or("");
            hex.q = hj.integer("q", -kMaxHexCoordinate, kMaxHexCoordinate, true).value_or(0);
            hex.r = hj.integer("r", -kMaxHexCoordinate, kMaxHexCoordinate, true).value_or(0);
            hex.isFightHex = hj.boolean("isFightHex").value_or(false);
            hex.nextMapHexes = hj.names("nextMapHexes", kMaxLinks);
            hex.scenery = hj.text("scenery", kName).value_or("");
            area.hexes.push_back(std::move(hex));
        }
        def.areas.push_back(std::move(area));
    }
    // Stops before validate, because the record may hold fallbacks that would cause misleading
    // follow-up errors. Two hexes that both lack q and r, for instance, would sit at (0, 0) and be
    // reported as sharing a cell.
    if (in.errorCount() > 0) return std::nullopt;
    // The error list may already hold messages about other maps, so only growth during validate
    // counts against this one.
    size_t before = errors.size();
    validate(def, errors);
    if (errors.size() > before) return std::nullopt;
    return def;
}

// Checks a record in three steps: names, cells and single values first, then the links between
// them, then the play-through. The links need their own pass because an area or hex may name one
// that comes later in the list.
void MapContent::validate(const MapRecord& def, ContentErrors& errors) {
    const std::string& file = def.sourceName;
    const size_t before = errors.size();
    if (def.areas.empty()) {
        errors.add(file, "areas", "the map has no areas");
        return;
    }
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well. The limits 1 and 179 themselves are refused too.
    if (!(def.cameraFieldOfView > 1.f && def.cameraFieldOfView < 179.f))
        errors.add(file, "camera.fieldOfView", "must lie between 1 and 179 degrees");
    // buildTemplate turns the camera with lookAt, and two points that coincide give no direction
    // to turn to.
    if (glm::length(def.cameraLookAt - def.cameraPosition) < 1e-3f)
        errors.add(file, "camera.lookAt", "must differ from camera.position");

    // Each map stores the path where a name or cell was first seen. emplace leaves an existing
    // entry alone, so a duplicate's message can point back to the first use: a name in areas[0]
    // and again in areas[2] reports "first at areas[0]". The link pass below uses the same maps as
    // sets of known names. Cells need an ordered map, as the standard library has no hash for
    // std::pair.
    std::unordered_map<std::string, std::string> areaAt;
    std::unordered_map<std::string, std::string> hexAt;
    std::map<std::pair<int, int>, std::string> cellAt;
    bool isAnyOpen = false;
    for (size_t a = 0; a < def.areas.size(); ++a) {
        const MapRecord::Area& area = def.areas[a];
        const std::string ap = areaPath(a);
        if (!area.lockedByDefault) isAnyOpen = true;
        if (area.name.empty()) {
            errors.add(file, ap + ".name", "is empty");
        } else if (auto [it, isNew] = areaAt.emplace(area.name, ap); !isNew) {
            errors.add(file, ap + ".name",
                       quoted(area.name) + " is used twice (first at " + it->second + ")");
        }
        if (area.hexes.empty()) errors.add(file, ap + ".hexes", "the area has no hexes");
        for (size_t h = 0; h < area.hexes.size(); ++h) {
            const MapRecord::Hex& hex = area.hexes[h];
            const std::string hp = hexPath(a, h);
            // The tests form a chain, so an ID gets at most one of these errors. An empty or
            // reserved ID is not entered in hexAt, so links that name it are reported by the
            // second pass too.
            if (hex.saveID.empty()) {
                errors.add(file, hp + ".saveID", "is empty");
            } else if (kReservedKeys.count(hex.saveID)) {
                errors.add(file, hp + ".saveID",
                           quoted(hex.saveID) + " is a key the game stores its own progress under");
            } else if (auto [it, isNew] = hexAt.emplace(hex.saveID, hp); !isNew) {
                errors.add(file, hp + ".saveID",
                           quoted(hex.saveID) + " is used twice (first at " + it->second + ")");
            }
            // Cells are compared across the whole map, as all areas share one grid: two hexes with
            // the same q and r would stand at the same point even if they belong to different
            // areas.
            if (auto [it, isNew] = cellAt.emplace(std::pair{hex.q, hex.r}, hp); !isNew)
                errors.add(file, hp,
                           "cell (" + std::to_string(hex.q) + ", " + std::to_string(hex.r) +
                               ") is taken by " + it->second + " already");
            if (!hex.scenery.empty()) {
                const auto& kinds = sceneryKinds();
                if (hex.isFightHex) {
                    errors.add(file, hp + ".scenery", "a fight hex shows no scenery");
                } else if (std::find(kinds.begin(), kinds.end(), hex.scenery) == kinds.end()) {
                    std::string known;
                    for (const auto& k : kinds) known += (known.empty() ? "" : ", ") + k;
                    errors.add(file, hp + ".scenery", quoted(hex.scenery) + " is not one of " + known);
                }
            }
        }
    }
    // This error also keeps the play-through from running. It would otherwise report every area as
    // never opening, which hides the single cause.
    if (!isAnyOpen)
        errors.add(file, "areas", "no area has \"lockedByDefault\": false, so the map never opens");

    for (size_t a = 0; a < def.areas.size(); ++a) {
        const MapRecord::Area& area = def.areas[a];
        const std::string ap = areaPath(a);
        for (size_t i = 0; i < area.nextAreas.size(); ++i)
            if (!areaAt.count(area.nextAreas[i]))
                errors.add(file, ap + ".nextAreas[" + std::to_string(i) + "]",
                           quoted(area.nextAreas[i]) + " names no area of this map");
        for (size_t i = 0; i < area.firstAreaMapHexes.size(); ++i)
            if (!hexAt.count(area.firstAreaMapHexes[i]))
                errors.add(file, ap + ".firstAreaMapHexes[" + std::to_string(i) + "]",
                           quoted(area.firstAreaMapHexes[i]) + " names no hex of this map");
        for (size_t h = 0; h < area.hexes.size(); ++h) {
            const auto& next = area.hexes[h].nextMapHexes;
            for (size_t i = 0; i < next.size(); ++i)
                if (!hexAt.count(next[i]))
                    errors.add(file, hexPath(a, h) + ".nextMapHexes[" + std::to_string(i) + "]",
                               quoted(next[i]) + " names no hex of this map");
        }
    }
    // The play-through needs every name to resolve.
    if (errors.size() == before) checkCompletable(def, file, errors);
}

// Appends to content.maps in the order jsonFilesIn returns the files, and buildTemplates keeps
// that order. A missing, empty or overfull folder ends the load with one error before any file is
// read. A file that cannot be read or parsed is skipped after its errors are noted, so
// content.maps can hold part of the maps while errors is not empty.
void MapContent::loadMaps(const std::filesystem::path& assetsDir, GameContent& content,
                          ContentErrors& errors) {
    namespace fs = std::filesystem;
    const fs::path dir = assetsDir / "maps";
    // With the error code passed in, is_directory reports trouble as false instead of throwing,
    // and it ends up as the "is missing" message.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.add("assets/maps", "", "is missing");
        return;
    }
    std::vector<fs::path> files = ContentFiles::jsonFilesIn(dir);
    if (files.size() > kMaxMaps) {
        errors.add("assets/maps", "",
                   "holds " + std::to_string(files.size()) + " map templates; at most " + std::to_string(kMaxMaps));
        return;
    }
    if (files.empty()) {
        errors.add("assets/maps", "", "has no map templates (*.json)");
        return;
    }
    for (const auto& path : files) {
        const std::string file = "assets/maps/" + path.filename().string();
        std::optional<std::string> text = ContentFiles::read(path);
        if (!text) {
            errors.add(file, "", "cannot be read");
            continue;
        }
        if (auto def = parseMap(*text, file, errors)) content.maps.push_back(std::move(*def));
    }
}

namespace {

// Materials shared by every renderer of one colour and kind.
using Materials = scene_parts::MaterialPalette;

// Blends from a to b by t and makes the result opaque whatever alpha the inputs had. A caller that
// wants transparency has to set it afterwards, as the area outline in buildTemplate does.
Color mix(Color a, Color b, float t) {
    return engine::math::lerp(a, b, t).withAlpha(1.f);
}

// The targets the hex colours are mixed towards: kFog for unavailable hexes and the scenery of
// locked ones, kLockGrey for locked tiles, kEarth for the base below each tile.
const Color kFog = Color::hex(0x8e99a6);
const Color kLockGrey = Color::hex(0x6c7580);
const Color kEarth = Color::hex(0x5b4636);

// Keeps 28% of the colour, so fogged pieces still hint at what they are.
Color fogged(Color c) {
    return mix(c, kFog, 0.72f);
}

// One primitive of a hex's look. The brace lists below fill the fields by position, so a
// reordering would break them; rotation comes last because most pieces leave it out. It is in
// Euler degrees.
struct Part {
    PrimitiveType mesh;
    Vec3 position;
    Vec3 scale;
    Color color;
    Vec3 rotation{0.f};
};

GameObject* addMesh(Materials& palette, engine::Transform* parent, const std::string& name, const Part& part,
                    engine::MaterialKind kind = engine::MaterialKind::Lit) {
    return scene_parts::meshObject(name, parent, part.mesh, palette.get(part.color, kind), part.position,
                                   part.scale, part.rotation);
}

// The pieces standing on a scenery hex, in full colour.
std::vector<Part> sceneryParts(const std::string& kind) {
    using P = PrimitiveType;
    const Color trunk = Color::hex(0x7a5230), leaves = Color::hex(0x3f9b4a), pine = Color::hex(0x2f7d55);
    const Color stone = Color::hex(0x8a8f96), roof = Color::hex(0xc8553d), snow = Color::hex(0xf4f8fb);
    if (kind == "tree")
        return {{P::Cylinder, {-0.2f, 0.28f, 0.1f}, {0.14f, 0.18f, 0.14f}, trunk},
                {P::Sphere, {-0.2f, 0.64f, 0.1f}, {0.62f, 0.62f, 0.62f}, leaves},
                {P::Cylinder, {0.42f, 0.22f, -0.25f}, {0.1f, 0.12f, 0.1f}, trunk},
                {P::Sphere, {0.42f, 0.46f, -0.25f}, {0.4f, 0.4f, 0.4f}, leaves}};
    if (kind == "pine")
        return {{P::Cylinder, {-0.15f, 0.2f, 0.1f}, {0.12f, 0.12f, 0.12f}, trunk},
                {P::Capsule, {-0.15f, 0.66f, 0.1f}, {0.42f, 0.42f, 0.42f}, pine},
                {P::Cylinder, {0.4f, 0.18f, -0.22f}, {0.1f, 0.1f, 0.1f}, trunk},
                {P::Capsule, {0.4f, 0.48f, -0.22f}, {0.3f, 0.3f, 0.3f}, pine}};
    if (kind == "rock")
        return {{P::Sphere, {-0.15f, 0.18f, 0.05f}, {0.58f, 0.4f, 0.5f}, stone},
                {P::Sphere, {0.32f, 0.14f, -0.22f}, {0.34f, 0.26f, 0.3f}, Color::hex(0x9ea3a9)}};
    // The roof is a cube turned 45 degrees about z, so that one edge forms the ridge and its lower
    // corner sinks into the walls. Taking the cube as one unit wide, the walls end at 0.31 + 0.21
    // = 0.52 and the ridge lies at about 0.58 + 0.31 = 0.89.
    if (kind == "house")
        return {{P::Cube, {0.f, 0.31f, 0.f}, {0.6f, 0.42f, 0.5f}, Color::hex(0xf3e3c3)},
                {P::Cube, {0.f, 0.58f, 0.f}, {0.44f, 0.44f, 0.56f}, roof, {0.f, 0.f, 45.f}},
                {P::Cube, {0.f, 0.22f, -0.26f}, {0.14f, 0.24f, 0.02f}, trunk}};
    if (kind == "tower")
        return {{P::Cylinder, {0.f, 0.46f, 0.f}, {0.36f, 0.36f, 0.36f}, Color::hex(0xb9b2a6)},
                {P::Capsule, {0.f, 0.86f, 0.f}, {0.44f, 0.12f, 0.44f}, roof}};
    if (kind == "dune")
        return {{P::Sphere, {-0.1f, 0.06f, 0.05f}, {0.95f, 0.32f, 0.75f}, Color::hex(0xe9c77b)},
                {P::Capsule, {0.38f, 0.3f, -0.2f}, {0.12f, 0.16f, 0.12f}, Color::hex(0x5c9e4f)}};
    if (kind == "mountain")
        return {{P::Sphere, {0.f, 0.25f, 0.f}, {0.95f, 1.1f, 0.9f}, stone},
                {P::Sphere, {0.f, 0.7f, 0.f}, {0.45f, 0.38f, 0.43f}, snow}};
    if (kind == "snow")
        return {{P::Sphere, {-0.2f, 0.06f, 0.1f}, {0.7f, 0.22f, 0.6f}, snow},
                {P::Sphere, {0.3f, 0.24f, -0.15f}, {0.34f, 0.34f, 0.34f}, snow},
                {P::Sphere, {0.3f, 0.5f, -0.15f}, {0.24f, 0.24f, 0.24f}, snow}};
    // Reached for "water" and for a hex without scenery: the tile alone is the look.
    return {};
}

// The top tile of a scenery kind, when it is not the area's colour.
std::optional<Color> sceneryTile(const std::string& kind) {
    if (kind == "water") return Color::hex(0x4aa3df);
    if (kind == "dune") return Color::hex(0xf0d38c);
    if (kind == "snow") return Color::hex(0xe8f1f8);
    return std::nullopt;
}

// Slightly narrower than the 1.9 of the base and clearly narrower than the 2.16 of the glow, both
// of the same mesh, so that those two show as a rim around the tile. Widening the tile would hide
// them.
const Vec3 kTileScale{1.84f, 0.2f, 1.84f};

// Groups a tile and its pieces under one child of the hex, named after the state, so that a whole
// look can be found and switched as a unit. buildHexLooks adds all four looks and does not choose
// which one shows.
GameObject* addState(Materials& palette, engine::Transform* hex, const char* name, Color tile,
                     const std::vector<Part>& parts) {
    GameObject* state = GameObject::create(name, hex->transform());
    addMesh(palette, state->transform(), "Tile", {PrimitiveType::HexPrism, Vec3(0.f), kTileScale, tile});
    for (size_t i = 0; i < parts.size(); ++i)
        addMesh(palette, state->transform(), "Piece" + std::to_string(i), parts[i]);
    return state;
}

// Takes the list by value and recolours its own copy, so buildHexLooks can use the same
// full-colour list for several states.
std::vector<Part> fogParts(std::vector<Part> parts) {
    for (auto& p : parts) p.color = fogged(p.color);
    return parts;
}

void buildHexLooks(Materials& palette, engine::Transform* hex, const MapRecord::Hex& def, Color area) {
    using P = PrimitiveType;
    addMesh(palette, hex, "Base",
            {P::HexPrism, {0.f, -0.25f, 0.f}, {1.9f, 0.3f, 1.9f}, mix(area, kEarth, 0.7f)});

    // All four tile colours derive from this one, so a hex stays recognisable as its state
    // changes: unlocked adds 22% white, locked 55% grey, unavailable 72% fog. A "water" hex starts
    // from its own blue instead of the area's colour; a fight hex starts from the area's colour.
    const Color complete = def.isFightHex ? area : sceneryTile(def.scenery).value_or(area);
    const Color unlocked = mix(complete, Color::white(), 0.22f);
    const Color locked = mix(complete, kLockGrey, 0.55f);
    const Color unavailable = fogged(complete);
    if (!def.isFightHex) {
        std::vector<Part> parts = sceneryParts(def.scenery);
        addState(palette, hex, MapSceneNames::kCompleteState, complete, parts);
        addState(palette, hex, MapSceneNames::kUnlockedState, unlocked, parts);
        addState(palette, hex, MapSceneNames::kLockedState, locked, fogParts(parts));
        addState(palette, hex, MapSceneNames::kUnavailableState, unavailable, fogParts(parts));
        return;
    }
    // The camera looks steeply down on the map, so the fight markers lie flat on their tiles.
    const Color gold = Palette::gold;
    // Won: a gold coin tipped towards the camera on a disc of the player's blue.
    addState(palette, hex, MapSceneNames::kCompleteState, complete,
             {{P::Coin, {0.f, 0.12f, 0.f}, {0.9f, 0.4f, 0.9f}, Color::hex(0x2f6fe0)},
              {P::Coin, {0.f, 0.42f, 0.f}, {0.56f, 0.56f, 0.56f}, gold, {-40.f, 0.f, 0.f}}});
    // Playable: a bright tile on a glowing rim, with two crossed swords on it.
    std::vector<Part> swords;
    // Builds one sword per side, turned 38 degrees either way about the vertical axis. The vector
    // "along" is the blade's direction after that turn, so sliding back along it puts guard and
    // grip on the blade's own line. For +38 degrees it is about (0.616, 0, 0.788), which puts the
    // guard at (-0.185, 0.14, -0.186). The sine and cosine need radians, while the part's rotation
    // takes the angle in degrees.
    for (float side : {-1.f, 1.f}) {
        const float angle = side * 38.f;
        const Vec3 along(std::sin(angle * engine::math::kDeg2Rad), 0.f,
                         std::cos(angle * engine::math::kDeg2Rad));
        const Vec3 centre(0.f, 0.14f, 0.05f);
        swords.push_back({P::Cube, centre, {0.11f, 0.04f, 0.95f}, Color::hex(0xe3e9ef), {0.f, angle, 0.f}});
        swords.push_back({P::Cube, centre - along * 0.3f, {0.34f, 0.06f, 0.07f}, gold, {0.f, angle, 0.f}});
        swords.push_back(
            {P::Cube, centre - along * 0.42f, {0.07f, 0.06f, 0.2f}, Color::hex(0x6b4a2f), {0.f, angle, 0.f}});
    }
    GameObject* open = addState(palette, hex, MapSceneNames::kUnlockedState, unlocked, swords);
    // Glow and level label are children of the unlocked look, so they appear and vanish with it.
    // The glow is wider than the tile and sits a little lower, which leaves only its edge visible.
    GameObject* glow = addMesh(palette, open->transform(), "Glow",
                               {P::HexPrism, {0.f, -0.03f, 0.f}, {2.16f, 0.06f, 2.16f}, Color::hex(0xffe066)},
                               engine::MaterialKind::Glow);
    // The level this hex starts; the map writes the number in when it opens.
    GameObject* levelLabel = GameObject::create(MapSceneNames::kHexLevelLabel, open->transform());
    levelLabel->transform()->setLocalPosition({0.f, 0.9f, 0.f});
    auto* levelText = levelLabel->addComponent<engine::TextMesh>();
    levelText->setFontSize(7);
    levelText->setIsFacingCamera(true);
    levelText->setColor(Color::white());
    levelText->setOutlineColor(Color::hex(0x14202c));
    levelText->setOutlineWidth(0.09f);
    // A slow, soft pulse (the material is shared by every playable hex).
    const auto& glowMaterial = glow->getComponent<engine::MeshRenderer>()->sharedMaterial();
    // The palette picks a material by colour and kind, so each fight hex of the map writes the
    // same two values to the same object. A value that differed per hex could not be set here: the
    // last one written would apply to all.
    glowMaterial->setFloat("_BlendOffset", 0.35f);
    glowMaterial->setFloat("_SpeedMul", 2.f);
    // Not playable yet: a padlock, its shackle away from the camera.
    const Color steel = Color::hex(0x59616b), shackle = Color::hex(0xaab3bd);
    addState(palette, hex, MapSceneNames::kLockedState, locked,
             {{P::Cube, {0.f, 0.13f, -0.1f}, {0.52f, 0.08f, 0.42f}, steel},
              {P::Cube, {-0.17f, 0.12f, 0.2f}, {0.08f, 0.05f, 0.3f}, shackle},
              {P::Cube, {0.17f, 0.12f, 0.2f}, {0.08f, 0.05f, 0.3f}, shackle},
              {P::Cube, {0.f, 0.12f, 0.33f}, {0.42f, 0.05f, 0.08f}, shackle},
              {P::Cylinder, {0.f, 0.18f, -0.12f}, {0.1f, 0.01f, 0.1f}, gold}});
    addState(palette, hex, MapSceneNames::kUnavailableState, unavailable, {});
}

void addTitle(engine::Transform* parent, const std::string& text) {
    GameObject* canvasObject = GameObject::create("MapTitle", parent);
    canvasObject->addComponent<engine::Canvas>()->setSortingOrder(CanvasOrders::kMapTitle);
    GameObject* bar =
        ui_parts::element("TitleBar", canvasObject, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -48.f}, {620.f, 104.f});
    ui_parts::paint(bar, Color::hex(0x14202c, 0.82f), engine::ImageShape::RoundedRectangle, 40.f, true);
    ui_parts::write(ui_parts::stretch("Title", bar), text, 52, Color::white());
}

}  // namespace

// Builds in two passes: first every area and hex object, then the links between them. Expects a
// record that passed validate. The palette lives for this call only, so materials are shared
// within one map but not between maps.
GameObject* MapContent::buildTemplate(const MapRecord& def) {
    Materials palette;
    GameObject* root = GameObject::create("Map " + def.name);
    auto* map = root->addComponent<GameMap>();
    map->completeNonFightHexesOnFightsComplete = def.completeNonFightHexesOnFightsComplete;

    GameObject* camObject = GameObject::create("MapCamera", root->transform());
    camObject->transform()->setPosition(def.cameraPosition);
    // Has to follow setPosition, since the direction to the target depends on where the camera
    // stands.
    camObject->transform()->lookAt(def.cameraLookAt);
    auto* cam = camObject->addComponent<engine::Camera>();
    cam->setFieldOfView(def.cameraFieldOfView);
    cam->setClearFlags(engine::CameraClearFlags::SolidColor);
    cam->setBackgroundColor(def.background);
    cam->setDepth(10.f);
    // Every copy of the map fits its hexes to the screen's width on narrow screens.
    scene_parts::fitNarrowScreens(camObject, 1.78f, 0.05f);

    addTitle(root->transform(), def.name);

    // Components by name, for the linking pass below. emplace keeps the first entry, so a repeated
    // name would send every link to the first object; validate refuses such records.
    std::unordered_map<std::string, MapHex*> hexes;
    std::unordered_map<std::string, MapHexesArea*> areas;
    for (const auto& areaDef : def.areas) {
        GameObject* areaObject = GameObject::create("Area " + areaDef.name, root->transform());
        auto* area = areaObject->addComponent<MapHexesArea>();
        area->lockedByDefault = areaDef.lockedByDefault;
        auto* outline = areaObject->addComponent<engine::OutlineHighlight>();
        // The alpha is set after the mix because mix returns an opaque colour.
        outline->color = mix(areaDef.color, Color::white(), 0.6f).withAlpha(0.9f);
        outline->width = 3.f;
        areas.emplace(areaDef.name, area);
        for (const auto& hexDef : areaDef.hexes) {
            GameObject* hexObject = GameObject::create("Hex " + hexDef.saveID, areaObject->transform());
            hexObject->transform()->setLocalPosition(hexPosition(hexDef.q, hexDef.r));
            auto* hex = hexObject->addComponent<MapHex>();
            hex->isFightHex = hexDef.isFightHex;
            hex->saveID = hexDef.saveID;
            // Covers the hex's own cell of the grid: neighbouring boxes touch but never overlap.
            auto* box = hexObject->addComponent<engine::BoxCollider>();
            box->setIsTrigger(true);
            // Width and depth equal the grid steps of hexPosition: 1.732 radii between neighbours
            // in a row, 1.5 radii between rows. The boxes therefore tile the plane like staggered
            // bricks, and a change to the spacing has to be made in both places. A hex's points
            // reach a full radius from its centre but its box only 0.75, so a point lies in the
            // box of a neighbouring row.
            box->setSize({kSqrt3 * kHexRadius, 0.8f, 1.5f * kHexRadius});
            box->setCenter({0.f, 0.2f, 0.f});
            buildHexLooks(palette, hexObject->transform(), hexDef, areaDef.color);
            hexes.emplace(hexDef.saveID, hex);
        }
    }
    // Links wait until all components exist, because an area or hex may lead to one built later. A
    // name that does not resolve is skipped silently here; validate is the step that reports it.
    for (const auto& areaDef : def.areas) {
        MapHexesArea* area = areas.at(areaDef.name);
        for (const auto& name : areaDef.nextAreas)
            if (auto it = areas.find(name); it != areas.end()) area->nextAreas.emplace_back(it->second);
        for (const auto& id : areaDef.firstAreaMapHexes)
            if (auto it = hexes.find(id); it != hexes.end()) area->firstAreaMapHexes.emplace_back(it->second);
        for (const auto& hexDef : areaDef.hexes) {
            MapHex* hex = hexes.at(hexDef.saveID);
            for (const auto& id : hexDef.nextMapHexes)
                if (auto it = hexes.find(id); it != hexes.end()) hex->nextMapHexes.emplace_back(it->second);
        }
    }
    return root;
}

// Appends one template per record in the order of content.maps and does not clear the list first,
// so a second call would add every map again.
void MapContent::buildTemplates(const GameContent& content, AssetLibrary& library) {
    for (const MapRecord& def : content.maps) library.gameMapsPrefabs.emplace_back(buildTemplate(def));
}

// Copies the library's list at the time of the call, so buildTemplates must have run by then;
// templates added later do not reach this scene.
void MapContent::buildMapScene(engine::SceneBuild& build) {
    buildMapScene(build, AssetLibrary::get().gameMapsPrefabs);
}

// The list is taken by value and moved into the step, which therefore owns what it needs whenever
// it runs and does not depend on the caller's vector.
void MapContent::buildMapScene(engine::SceneBuild& build, std::vector<engine::Ref<GameObject>> templates) {
    build.step([templates = std::move(templates)] {
        auto* manager = GameObject::create("GameMapsManager")->addComponent<GameMapsManager>();
        manager->gameMapsPrefabs = templates;

        GameObject::create("EventSystem")->addComponent<engine::EventSystem>();

        GameObject* light = GameObject::create("MapLight");
        light->transform()->setEulerAngles({52.f, -28.f, 0.f});
        auto* sun = light->addComponent<engine::Light>();
        sun->setColor(Color::hex(0xfff3dc));
        // As the level's own light: with the ambient light, lit colours show as authored.
        sun->setIntensity(0.75f);

        GameObject* hint = GameObject::create("MapClickTutorial");
        hint->addComponent<engine::Canvas>()->setSortingOrder(CanvasOrders::kMapHint);
        hint->addComponent<MapClickTutorial>();
        // Placed to clear the map's title: the title bar starts 48 units below the top edge and is
        // 104 high, so it ends at 152, and this panel starts at 176. Moving or enlarging one means
        // checking the other.
        GameObject* panel =
            ui_parts::element("Panel", hint, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -176.f}, {860.f, 132.f});
        ui_parts::paint(panel, Color::hex(0xfff7e0, 0.94f), engine::ImageShape::RoundedRectangle, 48.f);
        // Laid over the whole panel (a new element would stand at the panel's pivot, its top edge).
        ui_parts::write(ui_parts::stretch("Text", panel, 20.f), "Tap a glowing hex to start the next battle",
                        44, Color::hex(0x2a3340));
    });
}

}  // namespace game
