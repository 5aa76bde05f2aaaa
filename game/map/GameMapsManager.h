// GameMapsManager: opens the world map scene over the level, creates the current map,
// hides the level's objects while the map is open, closes it and switches maps.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace game {

class GameMap;

class GameMapsManager : public engine::Cloneable<GameMapsManager> {
public:
    // Added to every root of the map scene when it opens over a level.
    engine::Vec3 modeWorldOffset{1000, 0, 0};
    // The map templates, played in order and then from the first again.
    std::vector<engine::Ref<engine::GameObject>> gameMapsPrefabs;
    // The level's objects hidden while the map is open.
    std::vector<engine::Ref<engine::GameObject>> deactivatedObjects;
    engine::Ref<GameMap> currentGameMap;
    // Where the next map template goes; grows by (100, 0, 0) at every switch.
    engine::Vec3 curNextMapOffset{0.f};
    // The map camera, taken from the first map and flown to each next one.
    engine::Ref<engine::Camera> camera;
    bool isClosing = false;
    // A close that came while another screen change ran; it starts when that one ends.
    bool isCloseWaitingForCover = false;

    static inline engine::Ref<GameMapsManager> current;
    static inline int cachedCurGameMapIdx{-1};
    static inline bool isMapIslandsChanging{false};
    static inline bool onSceneLoadedAdded{false};
    static inline std::string mapScenePath;
    static inline bool wasOpenFromGame{false};
    static inline bool isLoadingMap{false};
    // Map writes not yet flushed to disk.
    static inline bool isMapSavePending{false};

    static constexpr const char* kMapIdxKey = "curGameMapIdx";

    // Loads the map scene on top of the current scene.
    static void Open(bool isFromGame);
    static void Close();
    static void OnGameMapComplete(GameMap* gameMap);
    static int curGameMapIdx();
    static void setCurGameMapIdx(int value);
    static bool IsMapClosing();
    // The map's stored-settings writes of a frame go to disk together, after the frame's updates.
    static void saveSoon();

    void close();
    void onGameMapComplete(GameMap* gameMap);
    // The part of closing that runs once the overlay covers the screen: hides and unloads
    // the map scene and shows the level's objects again.
    void hideAndUnload();

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    static void onSceneLoaded(engine::Scene scene);
    static void onSceneUnloaded(engine::Scene scene);
    // Creates a map from the template at `index` under this manager at `localPosition`.
    GameMap* createMap(int index, const engine::Vec3* localPosition);
    void hideLevelObjects();
    // The end of the camera flight: the old map's object goes.
    void finishSwitch();
    void startCloseFade();

    engine::Ref<engine::GameObject> switchingMapObject;
};

}  // namespace game
