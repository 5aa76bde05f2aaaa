/*
 * Carries a transition on an overlay object that survives scene loads. FadeIn builds the overlay
 * and sets IsActive; the fader's update raises the alpha and then runs the task. FadeOut turns the
 * same fader round, and its end destroys the overlay, clears IsActive and calls the handler.
 * IsActive stays set between the two, so a FadeIn without a matching FadeOut blocks later
 * transitions. Each transition has its own number, which keeps a late ending from closing a newer
 * one.
 */
#include "game/ui/ScreenChangeOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/common/CanvasOrders.h"

namespace game {

using OverlayFader = ScreenChangeOverlay::ScreenChangeOverlayFader;

namespace {
// lastTransition is not reset, so numbers keep rising and an overlay from before the reset cannot
// match a transition started later.
engine::ProcessState::Registrar resetOverlay([] {
    ScreenChangeOverlay::IsActive = false;
    ScreenChangeOverlay::curFader = nullptr;
    ScreenChangeOverlay::fadeOutEndHandler = nullptr;
});

constexpr float kDefaultDuration = 0.4f;

}  // namespace

void OverlayFader::startFadeIn(Callback onEnd) {
    isFadingIn = true;
    isFadingOut = false;
    curFadeTime = 0.f;
    fadeEndCallback = std::move(onEnd);
}

void OverlayFader::startFadeOut(Callback onEnd) {
    isFadingOut = true;
    isFadingIn = false;
    curFadeTime = 0.f;
    fadeEndCallback = std::move(onEnd);
}

void OverlayFader::update() {
    if (!isFadingIn && !isFadingOut) return;
    engine::CanvasGroup* group = canvasGroup.get();
    const float d = isFadingIn ? fadeInDuration : fadeOutDuration;
    // The end is judged by the alpha left by the previous update, so the final state lasts a frame
    // before the callback runs. With a 0.4 s fade-in and 0.2 s frames, updates set 0, 0.5 and 1,
    // and the fourth one ends the fade. Without a group the fade ends on its first update.
    const float before = group ? group->alpha() : (isFadingIn ? 1.f : 0.f);
    // A zero duration shows the end state at once.
    const float progress = d > 0.f ? std::clamp(curFadeTime / d, 0.f, 1.f) : 1.f;
    if (group) group->setAlpha(isFadingIn ? progress : 1.f - progress);
    curFadeTime += engine::Time::deltaTime();

    const bool isEnd = isFadingIn ? before >= 1.f : before <= 0.f;
    if (!isEnd) return;
    if (isFadingOut) {
        // FadeOut's stored callback ends the same transition again below. That second call finds
        // the handler already emptied, or a newer number if the handler began another transition.
        ScreenChangeOverlay::endOfTransition(transition);
        engine::Object::destroy(gameObject());
    }
    // The state is cleared and the callback moved out before the call, because the callback may
    // start a fade on this same fader, as FadeInOut's does. Clearing afterwards would wipe that
    // fade.
    isFadingIn = isFadingOut = false;
    curFadeTime = 0.f;
    Callback end = std::move(fadeEndCallback);
    fadeEndCallback = nullptr;
    if (end) end();
}

void OverlayFader::remapRefs(engine::RefRemap& map) {
    map(canvasGroup);
}

OverlayFader* ScreenChangeOverlay::buildOverlay(engine::Color col, engine::GameObject* faderPrefab) {
    engine::GameObject* root = nullptr;
    OverlayFader* fader = nullptr;
    // A prefab with its own canvas becomes the overlay itself and `col` is not used. Any other
    // prefab is placed inside a newly made canvas tinted with `col`.
    if (faderPrefab && faderPrefab->getComponent<engine::Canvas>()) {
        root = engine::Object::instantiate(faderPrefab);
        fader = root->addComponent<OverlayFader>();
    } else {
        root = engine::GameObject::create("ScreenChangeOverlay");
        fader = root->addComponent<OverlayFader>();
        root->addComponent<engine::Canvas>()->setSortingOrder(CanvasOrders::kTransition);
        root->addComponent<engine::Image>()->setColor(col);
        if (faderPrefab) engine::Object::instantiate(faderPrefab, root->transform())->setActive(true);
    }
    auto* group = root->getOrAddComponent<engine::CanvasGroup>();
    group->setAlpha(0.f);
    engine::SceneManager::dontDestroyOnLoad(root);
    fader->canvasGroup = group;
    // Templates are kept inactive; the copy must run.
    root->setActive(true);
    return fader;
}

void ScreenChangeOverlay::FadeIn(Callback taskMethod, engine::Color col, engine::GameObject* faderPrefab,
                                 float duration) {
    // A refused call drops `taskMethod`: it is neither queued nor run later.
    if (IsActive) {
        engine::Log::info("Already Fading");
        return;
    }
    IsActive = true;
    OverlayFader* fader = buildOverlay(col, faderPrefab);
    fader->fadeInDuration = duration;
    fader->fadeOutDuration = kDefaultDuration;
    fader->transition = ++lastTransition;
    curFader = fader;
    fader->startFadeIn(std::move(taskMethod));
}

void ScreenChangeOverlay::FadeIn(Callback taskMethod, engine::GameObject* faderPrefab) {
    FadeIn(std::move(taskMethod), engine::Color::clear(), faderPrefab, kDefaultDuration);
}

void ScreenChangeOverlay::FadeIn(Callback taskMethod, engine::GameObject* faderPrefab, float duration) {
    FadeIn(std::move(taskMethod), engine::Color::clear(), faderPrefab, duration);
}

void ScreenChangeOverlay::FadeOut(Callback onFadeOutEnd) {
    FadeOut(std::move(onFadeOutEnd), kDefaultDuration);
}

void ScreenChangeOverlay::FadeOut(Callback onFadeOutEnd, float duration) {
    if (!IsActive) return;
    fadeOutEndHandler = std::move(onFadeOutEnd);
    if (OverlayFader* fader = curFader.get()) {
        fader->fadeOutDuration = duration;
        uint64_t id = fader->transition;
        fader->startFadeOut([id] { endOfTransition(id); });
    }
    // With curFader cleared, another FadeOut during the fade replaces only the end handler and
    // does not restart the fade.
    curFader = nullptr;
}

void ScreenChangeOverlay::FadeInOut(Callback taskMethod, engine::Color col, engine::GameObject* faderPrefab,
                                    Callback onFadeOutEnd, float fadeInDuration, float fadeOutDuration) {
    // The task and the fade-out both hang on this FadeIn, so if a transition is already active
    // neither callback runs.
    FadeIn(
        [taskMethod = std::move(taskMethod), onFadeOutEnd = std::move(onFadeOutEnd), fadeOutDuration] {
            if (taskMethod) taskMethod();
            FadeOut(onFadeOutEnd, fadeOutDuration);
        },
        col, faderPrefab, fadeInDuration);
}

void ScreenChangeOverlay::FadeInOut(Callback taskMethod, engine::Color col, Callback onFadeOutEnd) {
    FadeInOut(std::move(taskMethod), col, nullptr, std::move(onFadeOutEnd), kDefaultDuration,
              kDefaultDuration);
}

void ScreenChangeOverlay::FadeInOut(Callback taskMethod, engine::GameObject* faderPrefab,
                                    Callback onFadeOutEnd) {
    FadeInOut(std::move(taskMethod), engine::Color::clear(), faderPrefab, std::move(onFadeOutEnd),
              kDefaultDuration, kDefaultDuration);
}

void ScreenChangeOverlay::endOfTransition(uint64_t id) {
    if (id != lastTransition) return;
    // Cleared before the handler is called, so the handler can start the next transition straight
    // away.
    IsActive = false;
    Callback handler = std::move(fadeOutEndHandler);
    fadeOutEndHandler = nullptr;
    if (handler) handler();
}

}  // namespace game
