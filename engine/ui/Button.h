// Button: raises its click listeners when the pointer presses and releases on it while
// it is interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Cloneable<Button, Selectable>, public PointerClickHandler {
public:
    Button() = default;
    // A copy (instantiate) starts without listeners: they are bound to the original's world.
    Button(const Button& o) : Cloneable<Button, Selectable>(o), PointerClickHandler(o) {}

    // Listeners added here run on every click; add() returns the id for remove().
    Event<>& onClick() { return clicked; }

    void onPointerClick(const PointerEventData& data) override;

private:
    Event<> clicked;
};

}  // namespace engine
