// MapHexesArea: a group of hexes that opens as a whole and completes when all its fight
// hexes are complete, which opens the areas it points to.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class OutlineHighlight;
}

namespace game {

class MapHex;

class MapHexesArea : public engine::Cloneable<MapHexesArea> {
public:
    bool lockedByDefault = true;
    std::vector<engine::Ref<MapHexesArea>> nextAreas;
    std::vector<engine::Ref<MapHex>> firstAreaMapHexes;
    std::vector<engine::Ref<MapHex>> hexes;
    bool isLocked = true;
    bool isCompleted = false;
    engine::Ref<engine::OutlineHighlight> highlight;
    bool inited = false;

    virtual void init();
    virtual void unlock(bool force);
    virtual void setComplete(bool isFromSave);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
