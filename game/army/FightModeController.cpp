/*
 * Starts the final battle, watches it and reports who won. startFight() hides the card table,
 * starts each army and tweens the main camera to the fight view. From then on update() asks both
 * armies each frame whether anyone is left and passes the result to the GameController, while
 * lateUpdate() can turn the camera after the front soldier. The armies come from the shared list
 * in ArmyController, so either may be missing.
 */
#include "game/army/FightModeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "game/army/ArmyController.h"
#include "game/army/Character.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/CardsMode.h"
#include "game/level/GameController.h"
#include "game/services/GameSounds.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetCurrent([] { FightModeController::current = nullptr; });

// Seconds before the result screen, passed to the level flow.
constexpr float kResultScreenDelay = 2.f;
}  // namespace

void FightModeController::StartFight() {
    if (FightModeController* f = current.get()) f->startFight();
}

void FightModeController::startFight() {
    if (isFightStarted) return;
    isFightStarted = true;
    GameSounds::Play(GameSounds::kCharge);
    if (CardsMode* table = CardsMode::current.get()) table->gameObject()->setActive(false);
    for (const auto& a : ArmyController::AllArmyControllers)
        if (a) a->startFight();

    engine::Camera* fight = fightCamera.get();
    engine::Camera* main = engine::Camera::main();
    // The armies have been started by now, so a scene without either camera still gets its fight,
    // just without the swing.
    if (!fight || !main) return;
    namespace tw = engine::tween;
    engine::Transform* mainT = main->transform();
    // Tweens still running on the camera would pull against the new ones.
    tw::killTarget(main);
    tw::killTarget(mainT);
    engine::Vec3 viewPos = fight->transform()->position();
    // From a view position of (0, 10, -20) this looks along (0, -10, 20), straight at the world
    // origin.
    engine::Quat viewRot = fightCameraLooksAtForwardCharacter ? engine::math::lookRotation(-viewPos)
                                                              : fight->transform()->rotation();
    tw::fieldOfView(main, fight->fieldOfView(), fightCameraSwitchTime).setEase(fightCameraEase);
    tw::rotateQuaternion(mainT, viewRot, fightCameraSwitchTime).setEase(fightCameraEase);
    tw::move(mainT, viewPos, fightCameraSwitchTime).setEase(fightCameraEase);
}

void FightModeController::awake() {
    current = this;
    if (fightCamera) {
        fightCamera->gameObject()->setActive(false);
    } else if (engine::GameObject* go =
                   SceneObjectHelper::getSceneObjectByName(GameSceneNames::kFightCamera)) {
        fightCamera = go->getComponent<engine::Camera>();
        go->setActive(false);
    }
    winVFX = SceneObjectHelper::getChildComponentByName<engine::ParticleSystem>(gameObject(),
                                                                                GameSceneNames::kWinVFX);
    if (winVFX) winVFX->gameObject()->setActive(false);
}

void FightModeController::update() {
    // No flag here records that a result was reported: the calls below repeat each frame until
    // IsLevelFinished() turns true.
    if (!GameController::GameStarted || GameController::IsLevelFinished()) return;
    if (!isFightStarted) return;
    ArmyController* player = playerArmy();
    ArmyController* ai = aiArmy();
    // A missing army counts as beaten: with no computer army the player wins at once.
    bool isPlayerAlive = player && player->hasAliveChars();
    bool isAiAlive = ai && ai->hasAliveChars();
    if (isPlayerAlive && isAiAlive) return;
    GameController* flow = GameController::current.get();
    // Both alive has returned above, so a living computer army here means the player has lost.
    if (isAiAlive) {
        if (flow) flow->onFail(kResultScreenDelay);
        ai->startCheers();
        return;
    }
    // A win, also when both armies fell in the same frame (then nobody cheers).
    if (flow) flow->onWin(kResultScreenDelay);
    if (winVFX) winVFX->gameObject()->setActive(true);
    if (isPlayerAlive) player->startCheers();
}

void FightModeController::lateUpdate() {
    if (!isFightStarted || !fightCamera || !fightCameraLooksAtForwardCharacter ||
        GameController::IsLevelFinished())
        return;
    const auto& armies = ArmyController::AllArmyControllers;
    ArmyController* army = nullptr;
    if (!armies.empty() && armies[0] && armies[0]->isPlayer) {
        army = armies[0].get();
    } else if (armies.size() > 1) {
        army = armies[1].get();
    }
    Character* front = army ? army->getMaxZAliveCharacter() : nullptr;
    engine::Camera* main = engine::Camera::main();
    if (!front || !main) return;
    engine::Transform* t = main->transform();
    engine::Vec3 p = t->position();
    // Aims at x = 0, y = 0 at the front soldier's depth, so the view doesn't sway sideways with
    // it: from (0, 12, -20) with the soldier at z = 5 it looks along (0, -12, 25).
    engine::Vec3 look(-p.x, -p.y, front->transform()->position().z - p.z);
    // The frame time serves as the blend share: a frame of 0.02 s closes 2% of the angle, which
    // smooths the jump when another soldier becomes the front one.
    t->setRotation(
        engine::math::slerp(t->rotation(), engine::math::lookRotation(look), engine::Time::deltaTime()));
}

void FightModeController::remapRefs(engine::RefRemap& map) {
    map(fightCamera);
    map(winVFX);
}

ArmyController* FightModeController::playerArmy() {
    for (const auto& a : ArmyController::AllArmyControllers)
        if (a && a->isPlayer) return a.get();
    return nullptr;
}

ArmyController* FightModeController::aiArmy() {
    ArmyController* player = playerArmy();
    for (const auto& a : ArmyController::AllArmyControllers)
        if (a && a.get() != player) return a.get();
    return nullptr;
}

}  // namespace game
