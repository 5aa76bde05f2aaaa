#include "game/army/FightModeController.h"

#include <type_traits>

namespace game {

void FightModeController::StartFight() { }

void FightModeController::startFight() { }

void FightModeController::awake() { }

void FightModeController::update() { }

void FightModeController::lateUpdate() { }

void FightModeController::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
