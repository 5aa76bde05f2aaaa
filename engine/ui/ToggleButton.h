// ToggleButton: a switch that flips between on and off when clicked and tells its
// listeners the new state. Setting the state from code is silent.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleButton : public Cloneable<ToggleButton, Selectable>, public PointerClickHandler {
public:
    ToggleButton() = default;
    // A copy (instantiate) starts without listeners.
    ToggleButton(const ToggleButton& o);

    // Shown exactly while the switch is on, and exactly while it is off (either may be null).
    Ref<GameObject> onObject;
    Ref<GameObject> offObject;

    bool isOn() const { return isOnNow; }
    // Sets the state without notifying the listeners.
    void setIsOn(bool value);
    // Raised after a click flipped the state, with the new state.
    Event<bool>& onClick() { return clicked; }

    void onPointerClick(const PointerEventData& data) override;

protected:
    void awake() override { showState(); }
    void remapRefs(RefRemap& map) override {
        map(onObject);
        map(offObject);
    }

private:
    void showState();

    bool isOnNow = false;
    Event<bool> clicked;
};

}  // namespace engine
