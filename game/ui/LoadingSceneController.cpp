#include "game/ui/LoadingSceneController.h"

#include <type_traits>

namespace game {

void LoadingSceneController::awake() { }

void LoadingSceneController::update() { }

engine::Coroutine LoadingSceneController::loadRoutine() { return {}; }

void LoadingSceneController::setFill(float fraction) { (void)fraction; }

void LoadingSceneController::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
