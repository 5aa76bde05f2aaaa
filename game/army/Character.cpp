#include "game/army/Character.h"

#include <type_traits>

namespace game {

void Character::kill() { }

void Character::startMove(float delayStartMove) { (void)delayStartMove; }

void Character::updateMove(float dt) { (void)dt; }

void Character::startCheers() { }

void Character::startCollectFedback() { }

void Character::awake() { }

void Character::onDestroy() { }

void Character::onCollisionEnter(const engine::Collision& collision) { (void)collision; }

void Character::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
