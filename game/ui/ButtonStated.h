// ButtonStated: a button whose look is three child objects (normal, pressed, disabled),
// switched by pointer presses and the disabled property instead of the button's own tint.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
}

namespace game {

class ButtonStated : public engine::Cloneable<ButtonStated>,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler {
public:
    engine::Ref<engine::GameObject> normalState;
    engine::Ref<engine::GameObject> pressedState;
    engine::Ref<engine::GameObject> disabledState;
    // Set-up done (at creation, or at the first change of `disabled` before that).
    bool inited = false;

    bool disabled() const { return isDisabled; }
    // A new value switches the looks and the button's interactable flag.
    void setDisabled(bool value);
    // The button component on the same object.
    engine::Button* button();
    void addOnClickListener(std::function<void()> handler);
    // Every direct child named `tfName` of each look that has a label gets `text`.
    void setStatesTFText(const std::string& tfName, const std::string& text);
    // Every direct child of each look that has a label gets `text`.
    void setStatesTFText(const std::string& text);
    void onPointerDown(const engine::PointerEventData& data) override;
    void onPointerUp(const engine::PointerEventData& data) override;

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void setUp();
    engine::Ref<engine::Button> buttonRef;
    bool isDisabled = false;
};

}  // namespace game
