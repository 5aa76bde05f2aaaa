/*
 * Gathers the hexes below this object at awake, restores them once at start, then checks every
 * frame whether the fight hexes are done. Completion during play unlocks each area in nextAreas,
 * so progress passes from area to area. isLocked and isCompleted drive this, and no method here
 * sets either of them back.
 */
#include "game/map/MapHexesArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/OutlineHighlight.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapHex.h"

namespace game {

void MapHexesArea::awake() {
    hexes.clear();
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->child(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        if (auto* hex = child->getComponent<MapHex>()) hexes.emplace_back(hex);
    }
    highlight = getComponent<engine::OutlineHighlight>();
}

void MapHexesArea::start() {
    init();
}

void MapHexesArea::init() {
    if (inited) return;
    inited = true;
    bool isAnyStored = false;
    bool isAllComplete = true;
    for (const auto& hex : hexes) {
        if (!hex) continue;
        // initFromSave comes before the isComplete test, so that what it restores is counted.
        if (hex->initFromSave()) isAnyStored = true;
        if (!hex->isComplete) isAllComplete = false;
    }
    // An area without hexes also counts as complete here. Passing true leaves nextAreas alone:
    // each area settles its own lock in its own init().
    if (isAllComplete) setComplete(true);
    if (isAnyStored) {
        // Open, but its hexes without a stored state stay as they are.
        isLocked = false;
    } else if (!lockedByDefault) {
        unlock(true);
    }
}

void MapHexesArea::unlock(bool force) {
    if (!isLocked) return;
    // Cleared before the hexes are called, so a nested unlock() returns at once.
    isLocked = false;
    for (const auto& hex : hexes)
        if (hex) hex->setAvailable(force);
    if (!firstAreaMapHexes.empty()) {
        for (const auto& hex : firstAreaMapHexes)
            if (hex) hex->unlock(force);
    } else if (!hexes.empty() && hexes.front()) {
        hexes.front()->unlock(force);
    }
}

void MapHexesArea::setComplete(bool isFromSave) {
    if (isCompleted) return;
    isCompleted = true;
    if (GameMap::current && GameMap::current->completeNonFightHexesOnFightsComplete) {
        for (const auto& hex : hexes)
            if (hex && !hex->isComplete) hex->setComplete(false);
    }
    if (!isFromSave) {
        for (const auto& area : nextAreas)
            if (area) area->unlock(false);
    }
}

void MapHexesArea::update() {
    if (isLocked || isCompleted) return;
    // Null and non-fight hexes don't hold the area back; an open area without fight hexes
    // completes on its first update.
    for (const auto& hex : hexes)
        if (hex && hex->isFightHex && !hex->isComplete) return;
    setComplete(false);
}

void MapHexesArea::lateUpdate() {
    if (highlight && !GameMapsManager::isMapIslandsChanging) highlight->refresh();
}

void MapHexesArea::remapRefs(engine::RefRemap& map) {
    map(nextAreas);
    map(firstAreaMapHexes);
    map(hexes);
    map(highlight);
}

}  // namespace game
