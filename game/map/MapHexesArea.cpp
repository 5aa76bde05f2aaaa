#include "game/map/MapHexesArea.h"

#include <type_traits>

namespace game {

void MapHexesArea::init() { }

void MapHexesArea::unlock(bool force) { (void)force; }

void MapHexesArea::setComplete(bool isFromSave) { (void)isFromSave; }

void MapHexesArea::awake() { }

void MapHexesArea::start() { }

void MapHexesArea::update() { }

void MapHexesArea::lateUpdate() { }

void MapHexesArea::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
