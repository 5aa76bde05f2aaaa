/*
 * Widens the camera's field of view once, in awake(), on screens whose height-to-width ratio
 * reaches minScreenRatio; others keep the authored value.
 */
#include "game/ui/NarrowScreenCameraFOVController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace game {

void NarrowScreenCameraFOVController::awake() {
    camera = getComponent<engine::Camera>();
    if (!camera) return;
    initFov = camera->fieldOfView();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w <= 0 || h <= 0) return;
    // The value is a divisor below, and a negative one would narrow the view instead.
    if (FOV1GradDRatio <= 0.f) {
        engine::Log::warning("NarrowScreenCameraFOVController on '" + gameObject()->name() +
                             "': FOV1GradDRatio must be above 0; the field of view is left as authored");
        return;
    }
    const float r = float(h) / float(w);
    float fov = initFov;
    // Adds one degree per FOV1GradDRatio of extra ratio, rounded to whole degrees: with a minimum
    // of 2 and a step of 0.05, a ratio of 2.2 adds 4.
    if (r >= minScreenRatio) fov += float(engine::math::roundToInt((r - minScreenRatio) / FOV1GradDRatio));
    camera->setFieldOfView(fov);
}

void NarrowScreenCameraFOVController::remapRefs(engine::RefRemap& map) {
    map(camera);
}

}  // namespace game
