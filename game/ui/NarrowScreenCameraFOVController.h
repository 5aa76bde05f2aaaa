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
    // Screen height / width from which the field of view grows.
    float minScreenRatio = 2.f;
    // Growth of height / width that adds one degree.
    float FOV1GradDRatio = 0.05f;
    // The camera's authored field of view, read at creation.
    float initFov = 60.f;
    // The camera on the same object.
    engine::Ref<engine::Camera> camera;

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
