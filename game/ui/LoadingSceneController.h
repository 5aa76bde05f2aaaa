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
    // Load the game scene in the background with the bar, otherwise at once.
    bool loadSceneAsync = true;
    // "UI" / "ProgressFill" / "Fill" unless set; its width shows the progress.
    engine::Ref<engine::RectTransform> progressFill;
    // The fill's authored width, taken as 100 %.
    float initProgressFillWidth = 0.f;
    // The load starts in the tenth.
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
