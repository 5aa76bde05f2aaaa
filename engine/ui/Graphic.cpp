#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    GameObject* go = gameObject();
    if (!go) return nullptr;
    if (auto* r = go->getComponent<RectTransform>()) return r;
    return go->addComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    GameObject* go = gameObject();
    return go ? go->getComponentInParent<Canvas>(true) : nullptr;
}

void Graphic::awake() {
    rectTransform();
}

}  // namespace engine
