/*
 * Keeps the pressed state that pointer events drive and picks the tint that shows it. A press
 * needs isInteractable(), while a release, a disable or switching the control off clears the state
 * unconditionally.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiLookup.h"

namespace engine {

Event<>& Selectable::anyClicked() {
    static Event<> clicks;
    return clicks;
}

void Selectable::setInteractable(bool value) {
    isInteractableFlag = value;
    if (!value) isPressedNow = false;
}

bool Selectable::isInteractable() const {
    if (!isInteractableFlag || !isActiveAndEnabled()) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        bool isCut = false;
        for (const auto& c : t->gameObject()->components()) {
            if (UiLookup::kindOf(c.get()) != UiLookup::Kind::CanvasGroup) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            if (!g->interactable()) return false;
            isCut |= g->ignoreParentGroups();
        }
        // Tested after the whole object is scanned, so a second group beside the one that ignores
        // its parents can still refuse.
        if (isCut) break;
    }
    return true;
}

Color Selectable::tintWith(bool isGroupInteractable) const {
    if (transitionKind == SelectableTransition::None || !enabled()) return Color::white();
    // Disabled wins over pressed, which matters when a group turns interaction off in the middle
    // of a press.
    if (!isGroupInteractable || !isInteractableFlag || !isActiveAndEnabled()) return tints.disabled;
    return isPressedNow ? tints.pressed : tints.normal;
}

void Selectable::onPointerDown(const PointerEventData&) {
    if (isInteractable()) isPressedNow = true;
}

void Selectable::onPointerUp(const PointerEventData&) {
    isPressedNow = false;
}

}  // namespace engine
