#include "game/army/ArmyController.h"

#include <type_traits>

namespace game {

bool ArmyController::IsAnyArmyControllerBusy() { return {}; }

bool ArmyController::hasAliveChars() const { return {}; }

void ArmyController::startCheers() { }

void ArmyController::startFight() { }

Character* ArmyController::getMaxZAliveCharacter() const { return {}; }

void ArmyController::initArmy() { }

void ArmyController::onNumberChanged(bool force) { (void)force; }

void ArmyController::optimizeFormations() { }

void ArmyController::onFirstStealedCharComes() { }

void ArmyController::onOpponentStealCharComes() { }

void ArmyController::startMoveFromBase() { }

void ArmyController::centerCharactersInLine(bool force) { (void)force; }

void ArmyController::updateCharactersMoveData() { }

void ArmyController::awake() { }

void ArmyController::start() { }

void ArmyController::onDestroy() { }

void ArmyController::lateUpdate() { }

void ArmyController::remapRefs(engine::RefRemap& map) { (void)map; }

ArmyController* ArmyController::otherArmy() const { return {}; }

}  // namespace game
