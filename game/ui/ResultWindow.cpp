#include "game/ui/ResultWindow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/SceneObjectHelper.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 0.3f;
}

void ResultWindow::setUpWindow() {
    gameObject()->setActive(false);
    if (auto* restart =
            SceneObjectHelper::getChildComponentByName<engine::Button>(gameObject(), "RestartBtn"))
        restart->onClick().add([this] { onRestartClick(); });
}

engine::CanvasGroup* ResultWindow::canvasGroup() {
    auto* group = getComponent<engine::CanvasGroup>();
    return group ? group : gameObject()->addComponent<engine::CanvasGroup>();
}

void ResultWindow::activate(bool animateFade, Callback callback) {
    if (isActive) return;
    isActive = true;
    closeCallback = std::move(callback);
    if (animateFade) {
        engine::CanvasGroup* group = canvasGroup();
        group->setAlpha(0.f);
        engine::tween::fade(group, 1.f, kFadeSeconds)
            .setEase(engine::tween::Ease::Linear)
            .setIgnoreTimeScale();
    }
    gameObject()->setActive(true);
}

void ResultWindow::runCloseCallback() {
    Callback callback = std::move(closeCallback);
    closeCallback = nullptr;
    if (callback) callback();
}

void ResultWindow::closeWindow(bool animateFade) {
    if (!isActive || isClosing) return;
    isClosing = true;
    if (!animateFade) {
        gameObject()->setActive(false);
        runCloseCallback();
        return;
    }
    engine::CanvasGroup* group = canvasGroup();
    // A fade-in still running would fight the fade-out.
    engine::tween::killTarget(group);
    engine::tween::fade(group, 0.f, kFadeSeconds)
        .setEase(engine::tween::Ease::Linear)
        .setIgnoreTimeScale()
        .onComplete([this, group] {
            engine::Ref<ResultWindow> self(this);
            runCloseCallback();
            if (!self) return;
            group->setAlpha(1.f);
            gameObject()->setActive(false);
        });
}

}  // namespace game
