/*
 * Forwards each feedback kind to the installed haptics plug-in and keeps its on/off flag in step
 * with the stored switch. The play methods don't test the switch, because the plug-in ignores
 * requests while it is off.
 */
#include "game/services/VibrationController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/StoredSettings.h"
#include "game/services/Services.h"

namespace game {

bool VibrationController::VibrationOn() {
    // Reads the plug-in's flag, not the stored value, so a stored 0 shows only after LoadStored().
    return Services::haptics().isOn();
}

void VibrationController::setVibrationOn(bool on) {
    engine::StoredSettings::setInt("VibrationOn", on ? 1 : 0);
    Services::haptics().setOn(on);
}

void VibrationController::LoadStored() {
    // A stored 0 turns the flag off; a missing value or, say, 5 reads as 1 and turns it on.
    Services::haptics().setOn(engine::StoredSettings::getIntInRange("VibrationOn", 1, 0, 1) == 1);
}

void VibrationController::Light() {
    Services::haptics().play(HapticKind::Light);
}

void VibrationController::Medium() {
    Services::haptics().play(HapticKind::Medium);
}

void VibrationController::Heavy() {
    Services::haptics().play(HapticKind::Heavy);
}

void VibrationController::Success() {
    Services::haptics().play(HapticKind::Success);
}

void VibrationController::Warning() {
    Services::haptics().play(HapticKind::Warning);
}

void VibrationController::Failure() {
    Services::haptics().play(HapticKind::Failure);
}

void VibrationController::Selection() {
    Services::haptics().play(HapticKind::Selection);
}

// The controller is a set of statics; an instance placed in a scene has nothing to do.
void VibrationController::awake() {
    // Removes the whole game object, including other components on it.
    engine::Object::destroy(gameObject());
}

}  // namespace game
