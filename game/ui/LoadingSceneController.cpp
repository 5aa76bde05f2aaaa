#include "game/ui/LoadingSceneController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SceneObjectHelper.h"

namespace game {

namespace {
constexpr int kGameScene = 1;
// The frame of the scene's life in which the game scene starts loading.
constexpr int kLoadFrame = 10;
}  // namespace

void LoadingSceneController::awake() {
    if (progressFill) return;
    engine::GameObject* ui = SceneObjectHelper::getSceneObjectByName("UI");
    engine::GameObject* bar = SceneObjectHelper::getChildByName(ui, "ProgressFill");
    auto* fill = SceneObjectHelper::getChildComponentByName<engine::RectTransform>(bar, "Fill");
    if (!fill) return;
    progressFill = fill;
    initProgressFillWidth = fill->rect().width;
    fill->setSizeWithCurrentAnchors(0, 0.f);
}

void LoadingSceneController::update() {
    if (++numElapsedFrames != kLoadFrame) return;
    if (loadSceneAsync) {
        startCoroutine(loadRoutine());
    } else {
        engine::SceneManager::loadScene(kGameScene);
    }
}

engine::Coroutine LoadingSceneController::loadRoutine() {
    co_await engine::waitForSeconds(0.1f);
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::loadSceneAsync(kGameScene);
    if (!op) co_return;
    op->setAllowSceneActivation(false);
    for (;;) {
        if (op->isDone()) {
            setFill(1.f);
            co_await engine::endOfFrame();
            co_await engine::nextFrame();
            co_return;
        }
        const float progress = op->progress();
        // The engine holds a load at 0.9 until it may activate the scene.
        if (std::fabs(progress - 0.9f) < 1e-4f) op->setAllowSceneActivation(true);
        setFill(std::clamp(progress / 0.92f, 0.2f, 1.f));
        co_await engine::nextFrame();
    }
}

void LoadingSceneController::setFill(float fraction) {
    if (progressFill) progressFill->setSizeWithCurrentAnchors(0, fraction * initProgressFillWidth);
}

void LoadingSceneController::remapRefs(engine::RefRemap& map) {
    map(progressFill);
}

}  // namespace game
