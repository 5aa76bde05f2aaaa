// Selectable: the base of UI controls the pointer presses (Button, ToggleButton): the
// interactable switch, the pressed state and the colour tint that shows them on the
// graphic of the control's own object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {

enum class SelectableTransition { None, ColorTint };

// The tints of the ColorTint transition, multiplied into the graphic's colour.
struct SelectableColors {
    Color normal = Color::white();
    Color pressed{0.784f, 0.784f, 0.784f, 1.f};
    Color disabled{0.784f, 0.784f, 0.784f, 0.502f};
};

class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    Selectable() { ticks = false; }

    // This control's own switch.
    bool interactable() const { return isInteractableFlag; }
    void setInteractable(bool value);
    // Whether it can be used now: its switch, active and enabled, and every canvas group
    // above allowing interaction.
    bool isInteractable() const;
    // Held down by the pointer.
    bool isPressed() const { return isPressedNow; }

    SelectableTransition transition() const { return transitionKind; }
    void setTransition(SelectableTransition value) { transitionKind = value; }
    const SelectableColors& colors() const { return tints; }
    void setColors(const SelectableColors& value) { tints = value; }
    // The tint the transition gives the graphic on this object (white without one) when the
    // canvas groups above do (or do not) allow interaction.
    Color tintWith(bool isGroupInteractable) const;

    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;

    // Raised by every click of a button or switch, before its own listeners (a click sound
    // listens here).
    static Event<>& anyClicked();

protected:
    void onDisable() override { isPressedNow = false; }

private:
    bool isInteractableFlag = true;
    bool isPressedNow = false;
    SelectableTransition transitionKind = SelectableTransition::ColorTint;
    SelectableColors tints;
};

}  // namespace engine
