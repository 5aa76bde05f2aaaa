/*
 * Waits a few frames, then loads the game scene either directly or through loadRoutine, which
 * drives the bar from the load's progress. The routine holds back scene activation until the load
 * reports 0.9, so the switch happens only after the background part is done.
 */
#include "game/ui/LoadingSceneController.h"
#include "game/common/LoadingSceneNames.h"
#include "game/common/RectTransformExtensions.h"
#include "game/content/GameScenes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SceneObjectHelper.h"

namespace game {

namespace {
// The frame of the scene's life in which the game scene starts loading.
constexpr int kLoadFrame = 10;
}  // namespace

void LoadingSceneController::awake() {
    // A fill that is already set is kept, and its full width is then not taken here, so the two
    // fields belong together.
    if (progressFill) return;
    engine::GameObject* ui = SceneObjectHelper::getSceneObjectByName(LoadingSceneNames::kUi);
    progressFill = RectTransformExtensions::takeProgressFill(ui, initProgressFillWidth);
}

void LoadingSceneController::update() {
    // The test for equality makes the load start exactly once, although the counter keeps rising.
    if (++numElapsedFrames != kLoadFrame) return;
    if (loadSceneAsync) {
        startCoroutine(loadRoutine());
    } else {
        engine::SceneManager::loadScene(GameScenes::kGame);
    }
}

engine::Coroutine LoadingSceneController::loadRoutine() {
    co_await engine::waitForSeconds(0.1f);
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::loadSceneAsync(GameScenes::kGame);
    if (!op) co_return;
    // Set before the first progress check; the loop below gives permission once the load reaches
    // its holding point.
    op->setAllowSceneActivation(false);
    for (;;) {
        if (op->isDone()) {
            setFill(1.f);
            // The routine outlasts the load by the rest of this frame and one more, with the bar
            // full.
            co_await engine::endOfFrame();
            co_await engine::nextFrame();
            co_return;
        }
        const float progress = op->progress();
        // The engine holds a load at 0.9 until it may activate the scene.
        if (std::fabs(progress - 0.9f) < 1e-4f) op->setAllowSceneActivation(true);
        // At the 0.9 hold the bar shows about 0.98; a progress of 0.1 would give 0.11 and is
        // raised to 0.2.
        setFill(std::clamp(progress / 0.92f, 0.2f, 1.f));
        co_await engine::nextFrame();
    }
}

void LoadingSceneController::setFill(float fraction) {
    RectTransformExtensions::setFillFraction(progressFill.get(), initProgressFillWidth, fraction);
}

void LoadingSceneController::remapRefs(engine::RefRemap& map) {
    map(progressFill);
}

}  // namespace game
