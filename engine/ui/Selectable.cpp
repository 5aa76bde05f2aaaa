#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::setInteractable(bool value) {
    isInteractableFlag = value;
    if (!value) isPressedNow = false;
}

bool Selectable::isInteractable() const {
    if (!isInteractableFlag || !isActiveAndEnabled()) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        bool isCut = false;
        for (CanvasGroup* g : t->gameObject()->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable()) return false;
            isCut |= g->ignoreParentGroups();
        }
        if (isCut) break;
    }
    return true;
}

Color Selectable::currentTint() const {
    if (transitionKind == SelectableTransition::None || !enabled()) return Color::white();
    if (!isInteractable()) return tints.disabled;
    return isPressedNow ? tints.pressed : tints.normal;
}

void Selectable::onPointerDown(const PointerEventData&) {
    if (isInteractable()) isPressedNow = true;
}

void Selectable::onPointerUp(const PointerEventData&) {
    isPressedNow = false;
}

}  // namespace engine
