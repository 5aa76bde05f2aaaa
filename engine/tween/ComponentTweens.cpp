/*
 * Builds tweens of single properties by passing to() a target, a getter, a setter, the end value
 * and the duration. The component tweens capture the same raw pointer that they pass as target, so
 * they rely on the tween ending with that component.
 */
#include "engine/tween/ComponentTweens.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::tween {

Tween fieldOfView(Camera* camera, float endValue, float duration) {
    return to(
        camera, [camera] { return camera->fieldOfView(); }, [camera](float v) { camera->setFieldOfView(v); },
        endValue, duration);
}

Tween materialColor(Object* owner, std::shared_ptr<Material> material, const Color& endValue,
                    float duration) {
    // The setter uses this raw pointer, which stays valid because the getter's lambda holds the
    // shared_ptr; if that capture became raw too, nothing here would keep the material alive.
    Material* m = material.get();
    // The tween keeps the material alive as long as it runs.
    return to(
        owner, [material] { return material->color(); }, [m](const Color& c) { m->setColor(c); }, endValue,
        duration);
}

Tween fade(CanvasGroup* group, float endAlpha, float duration) {
    return to(
        group, [group] { return group->alpha(); }, [group](float v) { group->setAlpha(v); }, endAlpha,
        duration);
}

Tween fillAmount(Image* image, float endValue, float duration) {
    return to(
        image, [image] { return image->fillAmount(); }, [image](float v) { image->setFillAmount(v); },
        endValue, duration);
}

Tween graphicColor(Graphic* graphic, const Color& endValue, float duration) {
    return to(
        graphic, [graphic] { return graphic->color(); }, [graphic](const Color& c) { graphic->setColor(c); },
        endValue, duration);
}

}  // namespace engine::tween
