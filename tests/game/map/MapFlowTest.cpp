// The shipped maps between levels, driven through taps only: from a won level to the next
// level's screen, and on through every map and back to the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/Camera.h"
#include "game/content/GameContent.h"
#include "game/content/MapContent.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapClickTutorial.h"
#include "game/map/MapHex.h"
#include "game/map/MapHexesArea.h"
#include "tests/game/map/MapTestSupport.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using game::GameMap;
using game::GameMapsManager;
using game::GameSettings;
using game::MapHex;
using maptest::stored;

namespace {

class MapFlowTest : public testsupport::EngineTest {
protected:
    void SetUp() override { loadContent(); }

    // What the program does at boot: the content, the templates, the scenes.
    void loadContent() {
        game::ContentErrors errors;
        game::GameContent content;
        game::MapContent::loadMaps(game::GameContent::defaultAssetsDir(), content, errors);
        ASSERT_TRUE(errors.empty()) << errors.text();
        maps = content.maps;
        std::vector<Ref<GameObject>> templates;
        for (const auto& def : maps) templates.emplace_back(maptest::buildTemplate(def));
        maptest::registerScenes(templates);
    }

    // The game scene loads for the level; from level 2 on its controller opens the map.
    void startLevel(int level) {
        GameSettings::setCurLevel(level);
        SceneManager::loadScene(1);
        rt.frames(1);
        ASSERT_TRUE(game::GameController::current);
        if (level > 1) {
            GameMapsManager::Open(false);
            rt.frames(1);
            ASSERT_TRUE(GameMapsManager::current);
        }
    }

    MapHex* hex(const std::string& id) const { return maptest::hex(GameMap::current->gameObject(), id); }

    // The map is still: no pending completion, flight or flip left to watch.
    static bool isSettled() {
        GameMap* map = GameMap::current.get();
        if (!map || map->isBusyInitPendings || GameMapsManager::isMapIslandsChanging || map->mapCompleted)
            return false;
        for (const auto& h : map->mapHexes)
            if (h->isFlipping()) return false;
        return true;
    }

    // Where a person sees the hex: its top through the map camera.
    static Vec2 screenPoint(const MapHex* h) {
        Camera* cam = GameMapsManager::current->camera.get();
        return Vec2(cam->worldToScreenPoint(h->transform()->position() + Vec3(0.f, 0.1f, 0.f)));
    }

    // Taps the hex, lets the bounce and the overlay run, and returns once the level shows.
    void tapAndLeave(const MapHex* h) {
        rt.tap(screenPoint(h));
        ASSERT_EQ(GameMap::curActiveMapHexSaveID, h->saveID);
        ASSERT_TRUE(rt.runUntil([] { return GameMapsManager::IsMapClosing(); }, 0.5f));
        // The overlay runs this once it covers the screen.
        rt.runUntil([] { return !GameMapsManager::current; }, 0.5f);
        if (GameMapsManager::current) GameMapsManager::current->hideAndUnload();
        rt.frames(2);
        ASSERT_FALSE(SceneManager::getSceneByBuildIndex(2).isValid());
    }

    // The first fight hex a player could tap.
    static MapHex* playable() {
        for (const auto& h : GameMap::current->mapHexes)
            if (h->isFightHex && !h->isLocked && !h->isComplete) return h.get();
        return nullptr;
    }

    std::vector<game::MapRecord> maps;
};

TEST_F(MapFlowTest, FromAWonLevelToTheNextLevelsScreenThroughTapsOnly) {
    // Level 1 is played without the map; its win has no hex to record.
    startLevel(1);
    EXPECT_FALSE(GameMapsManager::current);
    GameMap::OnWin();
    EXPECT_FALSE(StoredSettings::hasKey("GameMapHexCompletedSaveID"));

    // Level 2: the first map, its first fight hex won by the first-level pass.
    startLevel(2);
    EXPECT_EQ(GameObject::find("GameController"), nullptr);
    rt.frames(1);
    EXPECT_EQ(hex("gv_m2")->isComplete, false);
    rt.seconds(0.45f);
    EXPECT_TRUE(hex("gv_m2")->isComplete);
    EXPECT_EQ(stored("gv_m2"), 2);
    EXPECT_EQ(stored("gv_m5"), 1);
    ASSERT_TRUE(rt.runUntil([] { return game::MapClickTutorial::current->isActive; }, 1.f));
    ASSERT_TRUE(rt.runUntil(isSettled, 2.f));

    tapAndLeave(hex("gv_m5"));
    EXPECT_NE(GameObject::find("GameController"), nullptr);
    EXPECT_EQ(SceneManager::activeScene(), SceneManager::getSceneByBuildIndex(1));
    EXPECT_NE(Camera::main(), nullptr);

    // Won: the next level's map completes that hex, and its area, and opens the woods.
    GameMap::OnWin();
    startLevel(3);
    EXPECT_FALSE(game::MapClickTutorial::current->isActive);
    ASSERT_TRUE(rt.runUntil([this] { return hex("gv_m5")->isComplete; }, 1.f));
    EXPECT_TRUE(hex("gv_m5")->isFlipping());
    ASSERT_TRUE(rt.runUntil(isSettled, 2.f));
    auto* meadow = maptest::areaOf(GameMap::current->gameObject(), "Meadow");
    auto* woods = maptest::areaOf(GameMap::current->gameObject(), "Old Woods");
    EXPECT_TRUE(meadow->isCompleted);
    EXPECT_FALSE(woods->isLocked);
    EXPECT_EQ(stored("gv_m1"), 2);
    EXPECT_EQ(stored("gv_w1"), 0);
    EXPECT_EQ(stored("gv_w2"), 1);
    EXPECT_EQ(maptest::shown(hex("gv_w2")), "U");

    // The map state outlives the process; it restores without being written again.
    rt.restartProcess(false);
    loadContent();
    startLevel(3);
    rt.seconds(1.f);
    EXPECT_FALSE(StoredSettings::hasUnsavedChanges());
    EXPECT_TRUE(maptest::areaOf(GameMap::current->gameObject(), "Meadow")->isCompleted);
    EXPECT_FALSE(hex("gv_w2")->isLocked);
    tapAndLeave(hex("gv_w2"));
    EXPECT_EQ(GameMap::curActiveMapHexSaveID, "gv_w2");
}

TEST_F(MapFlowTest, APlayerTappingThroughEveryMapComesBackToTheFirst) {
    int level = 2;
    int fights = 0;
    std::vector<int> mapOrder{GameMapsManager::curGameMapIdx()};
    while (mapOrder.size() <= maps.size() && level < 200) {
        startLevel(level);
        ASSERT_TRUE(rt.runUntil(isSettled, 4.f)) << "level " << level;
        if (GameMapsManager::curGameMapIdx() != mapOrder.back()) {
            mapOrder.push_back(GameMapsManager::curGameMapIdx());
            // The finished map's keys are gone: only this map's hexes are stored.
            for (const auto& area : maps[size_t(mapOrder[mapOrder.size() - 2])].areas)
                for (const auto& h : area.hexes) EXPECT_FALSE(StoredSettings::hasKey(h.saveID)) << h.saveID;
            if (mapOrder.size() > maps.size()) break;
        }
        MapHex* next = playable();
        ASSERT_NE(next, nullptr) << "level " << level;
        tapAndLeave(next);
        GameMap::OnWin();
        ++level;
        ++fights;
    }
    EXPECT_EQ(mapOrder, (std::vector<int>{0, 1, 2, 0}));
    int allFights = 0;
    for (const auto& m : maps)
        for (const auto& a : m.areas)
            for (const auto& h : a.hexes) allFights += h.isFightHex;
    // The first fight hex of the first map is won by the first-level pass.
    EXPECT_EQ(fights, allFights - 1);
    EXPECT_EQ(StoredSettings::getInt("curGameMapIdx"), 0);
}

}  // namespace
