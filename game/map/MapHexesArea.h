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
    // When false the area opens by itself on a map with nothing stored for it.
    bool lockedByDefault = true;
    // Opened when this area completes.
    std::vector<engine::Ref<MapHexesArea>> nextAreas;
    // Made playable when this area opens; empty means the first hex of `hexes`.
    std::vector<engine::Ref<MapHex>> firstAreaMapHexes;
    // The hexes of the direct children that were active at creation, in child order.
    std::vector<engine::Ref<MapHex>> hexes;
    bool isLocked = true;
    bool isCompleted = false;
    engine::Ref<engine::OutlineHighlight> highlight;
    bool inited = false;

    // Restores the hexes from the stored settings, once, before the area's first frame.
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
