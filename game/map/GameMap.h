// GameMap: the root of a map template. Completes the pending hex after a won level, routes
// pointer releases to fight hexes and reports its own completion.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class MapHex;
class MapHexesArea;

class GameMap : public engine::Cloneable<GameMap> {
public:
    // Read by the areas: a completed area completes its remaining (scenery) hexes too.
    bool completeNonFightHexesOnFightsComplete = true;
    bool isActive = false;
    // The map's UI elements that block hex clicks.
    std::vector<engine::Ref<engine::RectTransform>> mouseHitRectTransforms;
    std::vector<engine::Ref<MapHex>> mapHexes;
    std::vector<engine::Ref<MapHexesArea>> mapHexesAreas;
    bool mapCompleted = false;
    bool completedPendingMapHexSave = false;
    // Clicks wait until the pending completion has run.
    bool isBusyInitPendings = true;

    // The map created last.
    static inline engine::Ref<GameMap> current;
    // saveID of the fight hex that started the level being played.
    static inline std::string curActiveMapHexSaveID;

    static constexpr const char* kPendingHexKey = "GameMapHexCompletedSaveID";
    static constexpr const char* kFirstLevelKey = "WasFirstLevelComplete";

    // A won level: its hex completes the next time the map opens.
    static void OnWin();
    // Reads and consumes the saveID of the hex to complete; "" when there is none.
    static std::string GetPendingCompleteMapHexSaveID();
    static bool IsActive();

    // Deletes the stored state of every hex of the map.
    void clearSaves();
    // Takes the map out of play: its hexes and this component go; the object stays on screen.
    void destroy();
    // The pointer is over one of the map's UI elements.
    bool isUIClick() const;

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    // Writes the level the counter stands at on every fight hex's playable look ("LevelTF"
    // under "UnlockedState"), so the map shows which level a hex starts.
    void labelFightHexes();
    // A tap on a fight hex that cannot be played yet: that hex shakes, so the tap is seen.
    void shakeLockedHexUnder(const engine::Ray& ray);
    void runPendingCompletion();
    void routeClick();
};

}  // namespace game
