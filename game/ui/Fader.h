// Fader: drives the scene-fade overlay: darkens the screen, loads the scene while the
// overlay's bar fills, and clears once the engine reports the loaded scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class Fader : public engine::Cloneable<Fader> {
public:
    // The fade may begin.
    bool start = false;
    // Change of opacity per second.
    float fadeDamp = 0.f;
    // Name or path of the scene to load.
    std::string fadeScene;
    float alpha = 0.f;
    engine::Color fadeColor = engine::Color::black();
    // False while the overlay darkens the screen, true once the new scene is loaded.
    bool isFadeIn = false;
    engine::Ref<engine::CanvasGroup> myCanvas;
    engine::Ref<engine::Image> bg;
    // Game time of the previous fade step.
    float lastTime = 0.f;
    bool startedLoading = false;
    engine::Ref<engine::RectTransform> progressFill;
    // The bar's authored width, taken as 100 %.
    float initProgressFillWidth = 0.f;

    // Starts the fade once the fields are set: keeps the overlay across loads and darkens.
    void begin();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    engine::Coroutine fadeRoutine();
    engine::Coroutine loadRoutine();
    void onSceneLoaded();
    void setBar(float fraction);
    void finish();
    int sceneLoadedListener = 0;
    // The frame in which the clearing overlay reached 0; it goes in a later frame.
    int64_t clearedFrame = -1;
    bool isFinished = false;
};

}  // namespace game
