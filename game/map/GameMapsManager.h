// GameMapsManager: opens the world map scene over the level, creates the current map,
// hides the level's objects while the map is open, closes it and switches maps.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace game {

class GameMap;

class GameMapsManager : public engine::Cloneable<GameMapsManager> {
public:
    engine::Vec3 modeWorldOffset{1000, 0, 0};
    std::vector<engine::Ref<engine::GameObject>> gameMapsPrefabs;
    std::vector<engine::Ref<engine::GameObject>> deactivatedObjects;
    engine::Ref<GameMap> currentGameMap;
    engine::Vec3 curNextMapOffset{0.f};
    engine::Ref<engine::Camera> camera;
    bool isClosing = false;

    static inline engine::Ref<GameMapsManager> current;
    static inline int _curGameMapIdx{-1};
    static inline bool isMapIslandsChanging{false};
    static inline bool onSceneLoadedAdded{false};
    static inline std::string mapScenePath;
    static inline bool wasOpenFromGame{false};
    static inline bool isLoadingMap{false};

    static void Open(bool isFromGame);
    static void Close();
    static void OnGameMapComplete(GameMap* gameMap);
    static int curGameMapIdx();
    static void setCurGameMapIdx(int value);
    static bool IsClosing();

    void close();
    void onGameMapComplete(GameMap* gameMap);

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
