/*
 * Runs a scene change as coroutines that share alpha, lastTime and isFadeIn. begin() starts
 * fadeRoutine, which raises the alpha to 1 and then starts loadRoutine; the engine's scene-loaded
 * event flips isFadeIn, and the alpha falls back to 0. finish() then releases the fade lock and
 * destroys the overlay.
 */
#include "game/ui/Fader.h"
#include "game/common/RectTransformExtensions.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SceneObjectHelper.h"
#include "game/ui/FadeEffectConfig.h"
#include "game/ui/FadeEffectSceneLoad.h"

namespace game {

void Fader::awake() {
    if (!progressFill)
        progressFill = RectTransformExtensions::takeProgressFill(gameObject(), initProgressFillWidth);
}

void Fader::onEnable() {
    // The callback captures this, so onDisable has to remove it again.
    sceneLoadedListener = engine::SceneManager::sceneLoaded().add(
        [this](engine::Scene, engine::LoadSceneMode) { onSceneLoaded(); });
}

void Fader::onDisable() {
    engine::SceneManager::sceneLoaded().remove(sceneLoadedListener);
    sceneLoadedListener = 0;
}

void Fader::begin() {
    // The load uses Single mode, which replaces the open scenes; without this the overlay and its
    // coroutines would go with the old one.
    engine::SceneManager::dontDestroyOnLoad(gameObject());
    engine::GameObject* root = transform()->root()->gameObject();
    myCanvas = root->getComponent<engine::CanvasGroup>();
    bg = root->getComponent<engine::Image>();
    if (bg) bg->setColor(fadeColor);
    if (!myCanvas) {
        engine::Log::warning("Something is missing please reimport the package.");
        return;
    }
    myCanvas->setAlpha(0.f);
    startCoroutine(fadeRoutine());
}

engine::Coroutine Fader::fadeRoutine() {
    bool isFirstStep = true;
    for (;;) {
        const float now = engine::Time::time();
        // lastTime holds no useful value on a routine's first step, so that step moves the alpha
        // by 0.
        const float delta = isFirstStep ? 0.f : now - lastTime;
        isFirstStep = false;
        if (!isFadeIn) {
            alpha = std::min(alpha + fadeDamp * delta, 1.f);
            // The alpha stays clamped at 1 while the scene loads and the loop keeps turning, so
            // startedLoading is what keeps the load from starting again each frame.
            if (alpha >= 1.f && !startedLoading) {
                startedLoading = true;
                startCoroutine(loadRoutine());
            }
        } else if (alpha <= 0.f && clearedFrame >= 0 && engine::Time::frameCount() > clearedFrame) {
            finish();
            co_return;
        } else {
            alpha = std::max(alpha - fadeDamp * delta, 0.f);
            if (alpha <= 0.f && clearedFrame < 0) clearedFrame = engine::Time::frameCount();
        }
        lastTime = now;
        if (myCanvas) myCanvas->setAlpha(alpha);
        co_await engine::nextFrame();
    }
}

engine::Coroutine Fader::loadRoutine() {
    std::shared_ptr<engine::AsyncOperation> op =
        engine::SceneManager::loadSceneAsync(fadeScene, engine::LoadSceneMode::Single);
    if (!op) {
        // Nothing will load: clear the screen again rather than stay dark for good.
        isFadeIn = true;
        co_return;
    }
    while (!op->isDone()) {
        // A progress of 0.475 shows as half a bar; below 0.19 the bar stays at its 0.2 minimum.
        setBar(std::clamp(op->progress() / 0.95f, 0.2f, 1.f));
        co_await engine::nextFrame();
    }
}

void Fader::onSceneLoaded() {
    // Only the load this fader started clears it, and only once.
    if (!startedLoading || isFadeIn) return;
    setBar(1.f);
    if (auto* config = getComponentInChildren<FadeEffectConfig>(true)) {
        for (const auto& ref : config->objectToHideOnSceneLoad)
            if (engine::GameObject* go = ref.get()) go->setActive(false);
    }
    isFadeIn = true;
    // The first fadeRoutine is still looping, so two now run. They share lastTime: whichever steps
    // second in a frame sees a delta of 0, so the overlay does not clear at double speed.
    startCoroutine(fadeRoutine());
}

void Fader::setBar(float fraction) {
    RectTransformExtensions::setFillFraction(progressFill.get(), initProgressFillWidth, fraction);
}

void Fader::finish() {
    // Both fade routines can get here; only the first one releases the lock and destroys the
    // overlay.
    if (isFinished) return;
    isFinished = true;
    FadeEffectSceneLoad::DoneFading();
    engine::Object::destroy(gameObject());
}

void Fader::remapRefs(engine::RefRemap& map) {
    map(myCanvas);
    map(bg);
    map(progressFill);
}

}  // namespace game
