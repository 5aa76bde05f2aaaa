// Shortcuts for tweening render and UI components. Each tween's target is the component
// (for a material, the renderer that uses it), so it dies with that component.
#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Material;
class CanvasGroup;
class Image;
class Graphic;
}  // namespace engine

namespace engine::tween {

Tween fieldOfView(Camera* camera, float endValue, float duration);
// Tweens `material`'s "_Color"; `owner` is the renderer (or any object) whose life bounds it.
Tween materialColor(Object* owner, std::shared_ptr<Material> material, const Color& endValue, float duration);
Tween fade(CanvasGroup* group, float endAlpha, float duration);
Tween fillAmount(Image* image, float endValue, float duration);
Tween graphicColor(Graphic* graphic, const Color& endValue, float duration);

}  // namespace engine::tween
