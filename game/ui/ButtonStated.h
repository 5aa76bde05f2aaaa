// ButtonStated: a button whose look is three child objects (normal, pressed, disabled).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
}

namespace game {

class ButtonStated : public engine::Cloneable<ButtonStated> {
public:
    engine::Ref<engine::GameObject> normalState;
    engine::Ref<engine::GameObject> pressedState;
    engine::Ref<engine::GameObject> disabledState;

    bool disabled() const { return isDisabled; }
    void setDisabled(bool value);
    engine::Button* button();
    void addOnClickListener(std::function<void()> handler);
    void setStatesTFText(const std::string& tfName, const std::string& text);
    void setStatesTFText(const std::string& text);
    void onPointerDown();
    void onPointerUp();

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void setUp();
    engine::Ref<engine::Button> buttonRef;
    bool isDisabled = false;
    bool inited = false;
};

}  // namespace game
