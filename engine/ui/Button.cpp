/*
 * Raises anyClicked() before the button's own listeners, and neither while not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    anyClicked().raise();
    clicked.raise();
}

}  // namespace engine
