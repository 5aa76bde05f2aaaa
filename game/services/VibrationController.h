// VibrationController: the game's door to the haptics plug-in and the vibration switch.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class VibrationController : public engine::Cloneable<VibrationController> {
public:
    static bool VibrationOn();
    // Writes "VibrationOn" (no flush), then sets the plug-in's flag.
    static void setVibrationOn(bool on);
    // Sets the plug-in's flag from the stored "VibrationOn" (0 off, 1 on; anything else on).
    static void LoadStored();
    static void Light();
    static void Medium();
    static void Heavy();
    static void Success();
    static void Warning();
    static void Failure();
    static void Selection();

protected:
    void awake() override;
};

}  // namespace game
