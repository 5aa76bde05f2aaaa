#include "game/services/VibrationController.h"

#include <type_traits>

namespace game {

bool VibrationController::VibrationOn() { return {}; }

void VibrationController::setVibrationOn(bool on) { (void)on; }

void VibrationController::Light() { }

void VibrationController::Medium() { }

void VibrationController::Heavy() { }

void VibrationController::Success() { }

void VibrationController::Warning() { }

void VibrationController::Failure() { }

void VibrationController::Selection() { }

void VibrationController::awake() { }

}  // namespace game
