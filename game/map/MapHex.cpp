#include "game/map/MapHex.h"

#include <type_traits>

namespace game {

bool MapHex::initFromSave() { return {}; }

void MapHex::setAvailable(bool force) { (void)force; }

void MapHex::unlock(bool force) { (void)force; }

void MapHex::setComplete(bool force) { (void)force; }

void MapHex::onClick() { }

void MapHex::animateClick(std::function<void()> onClickAnimEnd) { (void)onClickAnimEnd; }

bool MapHex::isAnyMapHexAnimatingClick() { return {}; }

void MapHex::clearSaves() { }

void MapHex::startChangeContainersAnim(engine::GameObject* c1, engine::GameObject* c2) { (void)c1; (void)c2; }

bool MapHex::isFlipping() const { return {}; }

void MapHex::completeFlip() { }

void MapHex::awake() { }

void MapHex::onDestroy() { }

void MapHex::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
