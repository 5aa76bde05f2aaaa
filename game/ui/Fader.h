// Fader: drives the scene-fade overlay: darkens, loads the scene, clears.
#pragma once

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
    bool start = false;
    float fadeDamp = 0.f;
    std::string fadeScene;
    float alpha = 0.f;
    engine::Color fadeColor = engine::Color::black();
    bool isFadeIn = false;
    engine::Ref<engine::CanvasGroup> myCanvas;
    engine::Ref<engine::Image> bg;
    float lastTime = 0.f;
    bool startedLoading = false;
    engine::Ref<engine::RectTransform> progressFill;
    float initProgressFillWidth = 0.f;

    // Starts the fade once the fields are set.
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
    int sceneLoadedListener = 0;
};

}  // namespace game
