// GameMap: the root of a map template. Completes the pending hex after a won level, routes
// pointer releases to fight hexes and reports its own completion.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

class MapHex;
class MapHexesArea;

class GameMap : public engine::Cloneable<GameMap> {
public:
    bool completeNonFightHexesOnFighsComplete = true;
    bool isActive = false;
    std::vector<engine::Ref<engine::RectTransform>> mouseHitRectTransforms;
    std::vector<engine::Ref<MapHex>> mapHexes;
    std::vector<engine::Ref<MapHexesArea>> mapHexesAreas;
    bool mapCompleted = false;
    bool completedPendingMapHexSave = false;
    bool isBusyInitPendings = true;

    static inline engine::Ref<GameMap> current;
    static inline std::string curActiveMapHexSaveID;

    static void OnWin();
    static std::string GetPendingCompleteMapHexSaveID();
    static bool IsActive();

    void clearSaves();
    void destroy();
    bool isUIClick() const;

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
