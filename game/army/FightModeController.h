// FightModeController: the battle at the end of a level. Hides the table, sends both
// armies running, swings the camera to the fight view and reports the result.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace game {

class FightModeController : public engine::Cloneable<FightModeController> {
public:
    static inline engine::Ref<FightModeController> current;

    engine::Ref<engine::Camera> fightCamera;
    float fightCameraSwitchTime = 1.f;
    bool fightCameraLooksAtForwardCharacter = true;
    // An engine ease kind; out-sine by default.
    int fightCameraEase = -1;
    engine::Ref<engine::ParticleSystem> winVFX;

    bool fightStarted() const { return isFightStarted; }
    static void StartFight();
    void startFight();

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    bool isFightStarted = false;
};

}  // namespace game
