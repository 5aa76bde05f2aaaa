/*
 * Connects a graphic to its rectangle and canvas. awake() calls rectTransform() only for its side
 * effect: an object without a RectTransform gets one then.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLookup.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    GameObject* go = gameObject();
    if (!go) return nullptr;
    if (auto* r = UiLookup::find<RectTransform>(go)) return r;
    return go->addComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return UiLookup::findInParents<Canvas>(gameObject());
}

void Graphic::awake() {
    rectTransform();
}

}  // namespace engine
