// The map content: the shipped templates, their looks and camera, and the checks of map files.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineHighlight.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "game/common/RectTransformExtensions.h"
#include "game/content/GameContent.h"
#include "game/content/MapContent.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMap.h"
#include "game/map/MapClickTutorial.h"
#include "game/map/MapHex.h"
#include "game/map/MapHexesArea.h"
#include "tests/game/map/MapTestSupport.h"
#include "tests/game/ui/ScreensFixtures.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using game::ContentErrors;
using game::MapContent;
using game::MapRecord;

namespace {

// Reads the shipped map files and returns their records. Problems are added to the caller's
// errors; the first test asserts that there are none, and the others rely on it.
std::vector<MapRecord> shippedMaps(ContentErrors& errors) {
    game::GameContent content;
    MapContent::loadMaps(game::GameContent::defaultAssetsDir(), content, errors);
    return content.maps;
}

// Adds nothing to the engine fixture; the tests that load a scene register it themselves and clear
// the registration at the end.
class MapContentTest : public testsupport::EngineTest {};

TEST_F(MapContentTest, TheShippedMapsLoadCleanAndKeepToTheirSizes) {
    ContentErrors errors;
    std::vector<MapRecord> maps = shippedMaps(errors);
    EXPECT_TRUE(errors.empty()) << errors.text();
    // An assertion and not an expectation, because maps[0] is read at the end of the test.
    ASSERT_GE(maps.size(), 3u);
    for (const MapRecord& m : maps) {
        SCOPED_TRACE(m.sourceName);
        EXPECT_GE(m.areas.size(), 3u);
        EXPECT_LE(m.areas.size(), 5u);
        size_t hexes = 0, fights = 0;
        for (const auto& a : m.areas) {
            for (const auto& h : a.hexes) {
                ++hexes;
                if (h.isFightHex) {
                    ++fights;
                } else {
                    // A hex without a fight has nothing but its scenery to show, so an empty name
                    // would leave a bare tile.
                    EXPECT_FALSE(h.scenery.empty()) << h.saveID;
                }
            }
        }
        EXPECT_GE(hexes, 12u);
        EXPECT_LE(hexes, 24u);
        // Compares totals: a map with 4 areas needs at least 4 fight hexes, however they are
        // spread.
        EXPECT_GE(fights, m.areas.size());
        // The first area must be open from the start, so a new map has somewhere to begin.
        EXPECT_FALSE(m.areas.front().lockedByDefault);
    }
    // Names in file order: the order the maps are played in.
    EXPECT_EQ(maps[0].sourceName, "assets/maps/map_01_green_vale.json");
}

// The tile colour of a hex's state child.
Color tileColor(const GameObject* state) {
    // A state without a "Tile" child gives the clear colour. Two such states then look alike,
    // which the count of distinct colours below reports.
    auto* tile = state->transform()->find("Tile");
    return tile ? tile->gameObject()->getComponent<MeshRenderer>()->sharedMaterial()->color()
                : Color::clear();
}

// Works on bare instances of the templates, without a map scene and without running a frame, so it
// checks what the content builder made and not what the map does with it later.
TEST_F(MapContentTest, EveryHexHasFourDistinctStatesAndAClickColliderAndEveryAreaAnOutline) {
    ContentErrors errors;
    for (const MapRecord& def : shippedMaps(errors)) {
        SCOPED_TRACE(def.sourceName);
        GameObject* root = maptest::instantiate(def);
        EXPECT_NE(root->getComponent<game::GameMap>(), nullptr);
        EXPECT_NE(root->getComponentInChildren<Camera>(), nullptr);
        for (auto* area : root->getComponentsInChildren<game::MapHexesArea>()) {
            EXPECT_NE(area->highlight.get(), nullptr);
            EXPECT_FALSE(area->hexes.empty());
        }
        for (auto* hex : root->getComponentsInChildren<game::MapHex>()) {
            SCOPED_TRACE(hex->saveID);
            // Stops the test at a missing state, since the loop below uses all four pointers.
            ASSERT_TRUE(hex->completeState && hex->unlockedState && hex->lockedState &&
                        hex->unavailableState);
            // A set drops equal entries, so four entries mean that no two states share a colour.
            // Alpha is left out: states that differ only in transparency count as the same.
            std::set<std::tuple<float, float, float>> looks;
            for (const auto& s :
                 {hex->completeState, hex->unlockedState, hex->lockedState, hex->unavailableState}) {
                Color c = tileColor(s.get());
                looks.insert({c.r, c.g, c.b});
            }
            EXPECT_EQ(looks.size(), 4u);
            ASSERT_EQ(hex->clickColliders.size(), 1u);
            EXPECT_TRUE(hex->clickColliders[0]->isTrigger());
            // No frame has run since the instance was made, and the helper reports "-" for a hex
            // in this condition.
            EXPECT_EQ(maptest::shown(hex), "-");
        }
        // Destroyed at once, so that the next map is not built beside this one.
        Object::destroyImmediate(root);
    }
}

// Projects every hex of each shipped map through that map's own camera and measures the result in
// pixels. Moving a camera or adding a hex at the edge of a map file can break it.
TEST_F(MapContentTest, EachMapCameraShowsEveryHexLargeEnoughToTapAndClearOfTheTitle) {
    // A phone in portrait: 1080 x 1920 at 440 dpi; a fingertip needs about 7 mm.
    ASSERT_EQ(Screen::width(), 1080);
    ASSERT_EQ(Screen::height(), 1920);
    // 7 mm is 0.7 cm; 0.7 / 2.54 * 440 gives about 121 pixels.
    const float minPixels = 0.7f / 2.54f * 440.f;
    ContentErrors errors;
    for (const MapRecord& def : shippedMaps(errors)) {
        SCOPED_TRACE(def.sourceName);
        GameObject* root = maptest::instantiate(def);
        rt.frames(1);
        Camera* cam = root->getComponentInChildren<Camera>();
        auto* title = maptest::named<RectTransform>(root, "TitleBar");
        ASSERT_NE(title, nullptr);
        const Rect titleRect = game::RectTransformExtensions::getWorldRect(title);
        // The map's name reads inside its bar.
        const Rect nameRect =
            game::RectTransformExtensions::getWorldRect(maptest::named<RectTransform>(root, "Title"));
        // Same centre height and same height, within half a pixel, so the text area lies level
        // with the bar.
        EXPECT_NEAR(nameRect.center().y, titleRect.center().y, 0.5f);
        EXPECT_NEAR(nameRect.height, titleRect.height, 0.5f);
        auto hexes = root->getComponentsInChildren<game::MapHex>();
        for (auto* hex : hexes) {
            SCOPED_TRACE(hex->saveID);
            const Vec3 top = hex->transform()->position() + Vec3(0.f, 0.1f, 0.f);
            const Vec3 p = cam->worldToScreenPoint(top);
            // Keeps the middle of the hex 40 pixels clear of either side of the 1080-pixel width.
            EXPECT_GT(p.x, 40.f);
            EXPECT_LT(p.x, 1040.f);
            EXPECT_GT(p.y, 60.f);
            EXPECT_FALSE(titleRect.contains(Vec2(p)));
            // Measures the projected width of 1.5 world units centred on the hex, so a hex further
            // from the camera comes out smaller and is the first to fall below the limit.
            const float across = cam->worldToScreenPoint(top + Vec3(0.75f, 0.f, 0.f)).x -
                                 cam->worldToScreenPoint(top - Vec3(0.75f, 0.f, 0.f)).x;
            EXPECT_GT(across, minPixels);
            // A tap on its middle reaches this hex before any other.
            Ray ray = cam->screenPointToRay(Vec2(p));
            // Looks for the nearest hit among all hexes. A collider the ray misses is skipped, and
            // if a neighbour in front covers the middle of this hex, the neighbour ends up as
            // nearest and the check names the hex it hides.
            float best = 1e9f;
            game::MapHex* nearest = nullptr;
            for (auto* other : hexes) {
                RaycastHit hit;
                if (other->clickColliders[0]->raycast(ray, hit, 1000.f) && hit.distance < best) {
                    best = hit.distance;
                    nearest = other;
                }
            }
            EXPECT_EQ(nearest, hex);
        }
        Object::destroyImmediate(root);
    }
}

TEST_F(MapContentTest, TheMapSceneWritesItsHintOnItsPlaque) {
    ContentErrors errors;
    std::vector<Ref<GameObject>> templates;
    for (const MapRecord& def : shippedMaps(errors)) templates.emplace_back(maptest::buildTemplate(def));
    // The builder captures the templates by reference, so they must outlive the registration. That
    // is why the scenes are cleared before the test ends.
    SceneManager::registerScene(2, "map", "scenes/map",
                                [&](SceneBuild& b) { MapContent::buildMapScene(b, templates); });
    SceneManager::loadScene(2);
    rt.frames(2);
    // The argument includes inactive objects, which is needed because the hint starts out switched
    // off.
    ASSERT_EQ(GameObject::findObjectsOfType<game::MapClickTutorial>(true).size(), 1u);
    EXPECT_EQ(screenstest::labelsOffTheirPlaque(), std::vector<std::string>{});
    SceneManager::clearRegisteredScenes();
}

// The open map says which level its playable hexes start, and a tap on a hex that cannot be
// played yet shakes it instead of doing nothing.
TEST_F(MapContentTest, PlayableHexesShowTheirLevelAndALockedHexShakesWhenTapped) {
    // Set before the scene loads, so that the labels are written with this number; the check below
    // expects "7".
    game::GameSettings::setCurLevel(7);
    ContentErrors errors;
    std::vector<Ref<GameObject>> templates;
    for (const MapRecord& def : shippedMaps(errors)) templates.emplace_back(maptest::buildTemplate(def));
    SceneManager::registerScene(2, "map", "scenes/map",
                                [&](SceneBuild& b) { MapContent::buildMapScene(b, templates); });
    SceneManager::loadScene(2);
    // Long enough for the pending completion to have run; until then the map ignores taps.
    rt.seconds(0.6f);
    game::GameMap* map = game::GameMap::current.get();
    ASSERT_TRUE(map);
    game::MapHex* locked = nullptr;
    int labelled = 0;
    for (const auto& hex : map->mapHexes) {
        if (!hex->isFightHex) continue;
        auto* label = hex->unlockedState->transform()->find("LevelTF");
        // The label sits under the unlocked state, and it is looked up on locked hexes too: each
        // fight hex has to carry it, whichever state is showing.
        ASSERT_TRUE(label) << hex->saveID;
        EXPECT_EQ(label->gameObject()->getComponent<engine::TextMesh>()->text(), "7") << hex->saveID;
        ++labelled;
        // Takes the first hex that is locked but lies in an available area. One from an area not
        // open yet would not do, as the map has to show the hex as locked.
        if (hex->isLocked && hex->isAvailable && !locked) locked = hex.get();
    }
    EXPECT_GT(labelled, 0);
    ASSERT_TRUE(locked) << "the first area shows a locked fight hex";
    Camera* cam = nullptr;
    // Picks the first camera in the list and passes over the others.
    for (Camera* c : Camera::allCameras()) cam = cam ? cam : c;
    ASSERT_TRUE(cam);
    // The resting position is kept for both comparisons: the hex must have left it three frames
    // after the tap and be back within 0.6 s.
    const Vec3 rest = locked->transform()->position();
    rt.tap(Vec2(cam->worldToScreenPoint(rest + Vec3(0.f, 0.1f, 0.f))));
    rt.frames(3);
    EXPECT_GT(glm::length(locked->transform()->position() - rest), 1e-3f) << "the hex shakes";
    // The shake is feedback only; the tap does not unlock the hex.
    EXPECT_TRUE(locked->isLocked);
    rt.seconds(0.6f);
    EXPECT_LT(glm::length(locked->transform()->position() - rest), 1e-4f) << "and settles where it was";
    SceneManager::clearRegisteredScenes();
}

// Wraps area text in a map whose name and camera are valid, so any complaint comes from the areas.
// An empty string yields an empty list, which the "no areas" case uses.
std::string withAreas(const std::string& areas) {
    return R"({"name": "Test", "camera": {"position": [0, 14, -8], "lookAt": [0, 0, 2], "fieldOfView": 40},
              "areas": [)" +
           areas + "]}";
}

// Each case holds one mistake, and the parser must both return no map and report the path to the
// field at fault, with indices counted from 0.
TEST_F(MapContentTest, BadMapsAreRefusedWithTheFileAndFieldNamed) {
    // A valid open area with one fight hex. Cases that put a faulty second area behind it use it
    // so that the error concerns areas[1] alone.
    const std::string a =
        R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "a1", "q": 0, "r": 0, "isFightHex": true}]})";
    struct Case {
        const char* what;
        std::string json;
        // Compared as part of the error text, so a case may leave out the file name and the end of
        // the message.
        std::string message;
    };
    // In the last two cases each field is well formed and the fault lies in reachability. Area "B"
    // is locked by default and no area leads to it. In the other, "a2" is neither a first hex nor
    // the successor of one, so its area could not be finished, while "a1" counts as open without
    // being listed.
    const std::vector<Case> cases = {
        {"not JSON", "{\"name\": ", "assets/maps/bad.json: is not valid JSON"},
        {"wrong type",
         withAreas(
             R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "a1", "q": "0", "r": 0}]})"),
         "assets/maps/bad.json: areas[0].hexes[0].q: must be a whole number"},
        {"missing field",
         withAreas(R"({"name": "A", "lockedByDefault": false, "hexes": [{"q": 0, "r": 0}]})"),
         "areas[0].hexes[0].saveID: is missing"},
        {"duplicate id", withAreas(a + R"(, {"name": "B", "hexes": [{"saveID": "a1", "q": 1, "r": 0}]})"),
         R"(areas[1].hexes[0].saveID: "a1" is used twice (first at areas[0].hexes[0]))"},
        {"dangling hex link",
         withAreas(
             R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "a1", "q": 0, "r": 0, "isFightHex": true, "nextMapHexes": ["zz"]}]})"),
         R"(areas[0].hexes[0].nextMapHexes[0]: "zz" names no hex of this map)"},
        {"dangling area link",
         withAreas(
             R"({"name": "A", "lockedByDefault": false, "nextAreas": ["Nowhere"], "hexes": [{"saveID": "a1", "q": 0, "r": 0}]})"),
         R"(areas[0].nextAreas[0]: "Nowhere" names no area of this map)"},
        {"dangling first hex",
         withAreas(
             R"({"name": "A", "lockedByDefault": false, "firstAreaMapHexes": ["b9"], "hexes": [{"saveID": "a1", "q": 0, "r": 0}]})"),
         R"(areas[0].firstAreaMapHexes[0]: "b9" names no hex of this map)"},
        {"area without hexes", withAreas(a + R"(, {"name": "B", "hexes": []})"),
         "areas[1].hexes: the area has no hexes"},
        {"no open area", withAreas(R"({"name": "A", "hexes": [{"saveID": "a1", "q": 0, "r": 0}]})"),
         R"(areas: no area has "lockedByDefault": false, so the map never opens)"},
        {"no areas", withAreas(""), "areas: the map has no areas"},
        {"progress key",
         withAreas(
             R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "Level", "q": 0, "r": 0}]})"),
         R"(areas[0].hexes[0].saveID: "Level" is a key the game stores its own progress under)"},
        {"one cell twice",
         withAreas(
             R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "a1", "q": 0, "r": 0}, {"saveID": "a2", "q": 0, "r": 0}]})"),
         "areas[0].hexes[1]: cell (0, 0) is taken by areas[0].hexes[0] already"},
        {"unknown scenery",
         withAreas(
             R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "a1", "q": 0, "r": 0, "scenery": "volcano"}]})"),
         R"(areas[0].hexes[0].scenery: "volcano" is not one of tree, pine)"},
        {"area that never opens",
         withAreas(a + R"(, {"name": "B", "hexes": [{"saveID": "b1", "q": 1, "r": 0}]})"),
         R"(areas[1] ("B"): never opens)"},
        {"fight hex never unlocked",
         withAreas(
             R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "a1", "q": 0, "r": 0, "isFightHex": true},
                                                                       {"saveID": "a2", "q": 1, "r": 0, "isFightHex": true}]})"),
         R"(areas[0] ("A"): can never be completed: fight hexes "a2" are never unlocked)"},
    };
    for (const Case& c : cases) {
        // A fresh collection for each case, so a message from an earlier one cannot satisfy the
        // check.
        ContentErrors errors;
        auto def = MapContent::parseMap(c.json, "assets/maps/bad.json", errors);
        EXPECT_FALSE(def.has_value()) << c.what;
        EXPECT_TRUE(errors.contains(c.message)) << c.what << "\n" << errors.text();
    }

    // Linked the other way round, the same map is fine: a1 opens a2.
    ContentErrors errors;
    // Differs from the last refused case only in the nextMapHexes entry on a1, which shows that
    // the missing link was the reason for the refusal.
    auto fixed = MapContent::parseMap(
        withAreas(
            R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "a1", "q": 0, "r": 0, "isFightHex": true, "nextMapHexes": ["a2"]},
                                                                      {"saveID": "a2", "q": 1, "r": 0, "isFightHex": true}]})"),
        "assets/maps/good.json", errors);
    EXPECT_TRUE(fixed.has_value()) << errors.text();
}

TEST_F(MapContentTest, MapFilesAreReadInNameOrderAndAMissingFolderIsNamed) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "maps");
    const std::string map = withAreas(
        R"({"name": "A", "lockedByDefault": false, "hexes": [{"saveID": "a1", "q": 0, "r": 0, "isFightHex": true}]})");
    // "map_b" is written before "map_a", so the expected order cannot come from the order of
    // creation. "notes.txt" holds a valid map too and must be passed over because of its
    // extension.
    for (const char* name : {"map_b.json", "map_a.json", "notes.txt"})
        std::ofstream(dir.path() / "maps" / name) << map;
    // Valid JSON of the wrong kind: an array where an object is needed. It costs only this one
    // file, and the other two maps still load.
    std::ofstream(dir.path() / "maps" / "map_c.json") << "[]";
    game::GameContent content;
    ContentErrors errors;
    MapContent::loadMaps(dir.path(), content, errors);
    ASSERT_EQ(content.maps.size(), 2u);
    // The reported name starts with "assets/maps/" even though the files lie in a temporary
    // folder, so messages read the same wherever the assets are.
    EXPECT_EQ(content.maps[0].sourceName, "assets/maps/map_a.json");
    EXPECT_EQ(content.maps[1].sourceName, "assets/maps/map_b.json");
    // Compares the whole text, so a further complaint, such as one about "notes.txt", would fail
    // the test.
    EXPECT_EQ(errors.text(), "assets/maps/map_c.json: must be an object, not []\n");

    testsupport::TempDir empty;
    ContentErrors none;
    // The folder itself exists but has no "maps" inside, which is reported as an error instead of
    // passing for a game with no maps.
    MapContent::loadMaps(empty.path(), content, none);
    EXPECT_TRUE(none.contains("assets/maps: is missing"));
}

}  // namespace
