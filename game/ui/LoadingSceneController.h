// LoadingSceneController: the loading scene's progress bar and the background load of the
// game scene.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

class LoadingSceneController : public engine::Cloneable<LoadingSceneController> {
public:
    bool loadSceneAsync = true;
    engine::Ref<engine::RectTransform> progressFill;
    float initProgressFillWidth = 0.f;
    int numElapsedFrames = 0;

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    engine::Coroutine loadRoutine();
    void setFill(float fraction);
};

}  // namespace game
