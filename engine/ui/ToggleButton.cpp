/*
 * Flips the state on a click and activates the object that matches it; clicks are ignored while
 * the control is not interactable.
 */
#include "engine/ui/ToggleButton.h"

namespace engine {

ToggleButton::ToggleButton(const ToggleButton& o)
    : Cloneable<ToggleButton, Selectable>(o),
      PointerClickHandler(o),
      onObject(o.onObject),
      offObject(o.offObject),
      isOnNow(o.isOnNow) {}

void ToggleButton::setIsOn(bool value) {
    isOnNow = value;
    showState();
}

void ToggleButton::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    anyClicked().raise();
    // The state changes first, so listeners calling isOn() find the new value.
    setIsOn(!isOnNow);
    clicked.raise(isOnNow);
}

void ToggleButton::showState() {
    if (GameObject* on = onObject.get()) on->setActive(isOnNow);
    if (GameObject* off = offObject.get()) off->setActive(!isOnNow);
}

}  // namespace engine
