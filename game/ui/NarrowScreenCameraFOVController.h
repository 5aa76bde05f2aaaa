// NarrowScreenCameraFOVController: widens a camera's field of view by a degree per step of
// extra screen height beyond a threshold ratio.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
}

namespace game {

class NarrowScreenCameraFOVController : public engine::Cloneable<NarrowScreenCameraFOVController> {
public:
    float minScreenRatio = 2.f;
    float FOV1GradDRatio = 0.05f;
    float initFov = 60.f;
    engine::Ref<engine::Camera> camera;

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
