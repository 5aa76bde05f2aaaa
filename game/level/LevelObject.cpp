#include "game/level/LevelObject.h"

#include <type_traits>

namespace game {

void LevelObject::updateCameraLook(bool force) { (void)force; }

void LevelObject::onEnable() { }

void LevelObject::start() { }

void LevelObject::fixedUpdate() { }

void LevelObject::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
