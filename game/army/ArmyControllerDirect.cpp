#include "game/army/ArmyControllerDirect.h"

#include <type_traits>

namespace game {

void ArmyControllerDirect::initArmy() { }

void ArmyControllerDirect::onNumberChanged(bool force) { (void)force; }

void ArmyControllerDirect::sendRunners(int32_t worth, Character* receiver, engine::Vec3 target, float firstDelay) { (void)worth; (void)receiver; (void)target; (void)firstDelay; }

}  // namespace game
