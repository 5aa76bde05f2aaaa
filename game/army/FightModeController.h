// FightModeController: the battle at the end of a level. Hides the table, sends both
// armies running, swings the camera to the fight view and reports the result.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace game {

class ArmyController;

class FightModeController : public engine::Cloneable<FightModeController> {
public:
    static inline engine::Ref<FightModeController> current;

    // Marks the fight view only (pose and field of view); kept inactive.
    engine::Ref<engine::Camera> fightCamera;
    float fightCameraSwitchTime = 1.f;
    // Turn towards the origin at the switch and follow the player's front soldier.
    bool fightCameraLooksAtForwardCharacter = true;
    engine::tween::Ease fightCameraEase = engine::tween::Ease::OutSine;
    // The particle system of the child "WinVFX"; kept inactive until a win.
    engine::Ref<engine::ParticleSystem> winVFX;

    bool fightStarted() const { return isFightStarted; }
    // Starts the current fight mode's fight, if there is one.
    static void StartFight();
    void startFight();

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    // The player's army and the computer's, as the check and the follow find them.
    static ArmyController* playerArmy();
    static ArmyController* aiArmy();

    bool isFightStarted = false;
};

}  // namespace game
