// ScreenChangeOverlay: fades a full-screen overlay in, runs a task when the screen is
// covered, and fades it out when asked. One transition at a time.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class ScreenChangeOverlay {
public:
    using Callback = std::function<void()>;

    // The component on the overlay that runs its fades.
    class ScreenChangeOverlayFader : public engine::Cloneable<ScreenChangeOverlayFader> {
    public:
        float fadeInDuration = 0.4f;
        float fadeOutDuration = 0.4f;
        engine::Ref<engine::CanvasGroup> canvasGroup;
        bool isFadingIn = false;
        bool isFadingOut = false;
        // Called once when the running fade ends.
        Callback fadeEndCallback;
        // Game time into the running fade.
        float curFadeTime = 0.f;
        // The transition this overlay belongs to.
        uint64_t transition = 0;

        void startFadeIn(Callback onEnd);
        void startFadeOut(Callback onEnd);

    protected:
        void update() override;
        void remapRefs(engine::RefRemap& map) override;
    };

    static inline bool IsActive{false};
    static inline engine::Ref<ScreenChangeOverlayFader> curFader;
    static inline Callback fadeOutEndHandler;

    // Covers the screen over 0.4 s, then calls `taskMethod`; the overlay stays until FadeOut.
    static void FadeIn(Callback taskMethod, engine::GameObject* faderPrefab);
    static void FadeIn(Callback taskMethod, engine::Color col, engine::GameObject* faderPrefab,
                       float duration);
    static void FadeIn(Callback taskMethod, engine::GameObject* faderPrefab, float duration);
    // Uncovers the screen, removes the overlay, then calls `onFadeOutEnd` once.
    static void FadeOut(Callback onFadeOutEnd);
    static void FadeOut(Callback onFadeOutEnd, float duration);
    // FadeIn, and once the task has run at once FadeOut.
    static void FadeInOut(Callback taskMethod, engine::Color col, engine::GameObject* faderPrefab,
                          Callback onFadeOutEnd, float fadeInDuration, float fadeOutDuration);
    static void FadeInOut(Callback taskMethod, engine::Color col, Callback onFadeOutEnd);
    static void FadeInOut(Callback taskMethod, engine::GameObject* faderPrefab, Callback onFadeOutEnd);

private:
    static ScreenChangeOverlayFader* buildOverlay(engine::Color col, engine::GameObject* faderPrefab);
    // Ends the transition `id`; a later transition is left alone.
    static void endOfTransition(uint64_t id);
    static inline uint64_t lastTransition{0};
};

}  // namespace game
