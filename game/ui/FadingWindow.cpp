/*
 * Takes a window through open, closing and closed with two flags, isActive and isClosing, that
 * make repeated calls harmless no-ops. Both fades ignore the time scale, so they also run while
 * the game is paused. Closing hides the object, runs the callback and clears the flags, in an
 * order that differs between the instant and the animated path.
 */
#include "game/ui/FadingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 0.3f;
}

engine::CanvasGroup* FadingWindow::canvasGroup() {
    return gameObject()->getOrAddComponent<engine::CanvasGroup>();
}

void FadingWindow::activate(bool animateFade, Callback callback) {
    if (isActive) return;
    isActive = true;
    closeCallback = std::move(callback);
    gameObject()->setActive(true);
    onOpen();
    if (animateFade) {
        engine::CanvasGroup* group = canvasGroup();
        group->setAlpha(0.f);
        engine::tween::fade(group, 1.f, kFadeSeconds)
            .setEase(engine::tween::Ease::Linear)
            .setIgnoreTimeScale();
    }
}

void FadingWindow::runCloseCallback() {
    // Moved out and cleared before the call, so the same callback cannot run a second time.
    Callback callback = std::move(closeCallback);
    closeCallback = nullptr;
    if (callback) callback();
}

void FadingWindow::finishClose() {
    // Without isReopenable both flags stay set, and activate() ignores every later call. The flags
    // clear after the close callback, so an activate() made inside that callback is ignored too.
    if (!isReopenable) return;
    isActive = false;
    isClosing = false;
}

void FadingWindow::closeWindow(bool animateFade) {
    if (!isActive || isClosing) return;
    isClosing = true;
    if (!animateFade) {
        gameObject()->setActive(false);
        runCloseCallback();
        finishClose();
        return;
    }
    engine::CanvasGroup* group = canvasGroup();
    // A fade-in still running would fight the fade-out.
    engine::tween::killTarget(group);
    engine::tween::fade(group, 0.f, kFadeSeconds)
        .setEase(engine::tween::Ease::Linear)
        .setIgnoreTimeScale()
        .onComplete([this, group] {
            // The callback may destroy this window; the Ref shows whether it is still there before
            // its members are used.
            engine::Ref<FadingWindow> self(this);
            runCloseCallback();
            if (!self) return;
            // An opening without a fade does not touch the alpha, so it must not be left at 0.
            group->setAlpha(1.f);
            gameObject()->setActive(false);
            finishClose();
        });
}

}  // namespace game
