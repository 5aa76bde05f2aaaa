/*
 * Shows a button as one of three objects, normal, pressed or disabled, by switching them on and
 * off. Set-up runs once, from awake or from an earlier change of the disabled flag. Pointer events
 * swap the normal and pressed looks and are ignored while the button is disabled.
 */
#include "game/ui/ButtonStated.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
void show(const engine::Ref<engine::GameObject>& look, bool isShown) {
    // An empty reference is skipped, so a look may be left unset.
    if (engine::GameObject* go = look.get()) go->setActive(isShown);
}

void setChildTexts(const engine::Ref<engine::GameObject>& look, const std::string* name,
                   const std::string& text) {
    engine::GameObject* go = look.get();
    if (!go) return;
    engine::Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->child(i)->gameObject();
        // A null name matches every child; only direct children are searched.
        if (name && child->name() != *name) continue;
        if (auto* label = child->getComponent<engine::Text>()) label->setText(text);
    }
}
}  // namespace

void ButtonStated::awake() {
    if (!inited) setUp();
}

void ButtonStated::setUp() {
    inited = true;
    // The engine's own transition is turned off so that it doesn't act on top of the looks.
    if (engine::Button* b = button()) b->setTransition(engine::SelectableTransition::None);
    show(normalState, true);
    show(pressedState, false);
    if (isDisabled) {
        show(disabledState, true);
        show(normalState, false);
    } else {
        show(disabledState, false);
    }
}

void ButtonStated::setDisabled(bool value) {
    if (value == isDisabled) return;
    isDisabled = value;
    // The flag already holds the new value, so setUp shows the matching look, and `inited` keeps
    // awake from repeating it.
    if (!inited) setUp();
    if (engine::Button* b = button()) b->setInteractable(!isDisabled);
    show(normalState, !isDisabled);
    show(pressedState, false);
    show(disabledState, isDisabled);
}

engine::Button* ButtonStated::button() {
    // Looked up again on each call until a button is found, then kept.
    if (!buttonRef) buttonRef = getComponent<engine::Button>();
    return buttonRef.get();
}

void ButtonStated::addOnClickListener(std::function<void()> handler) {
    if (engine::Button* b = button()) b->onClick().add(std::move(handler));
}

void ButtonStated::setStatesTFText(const std::string& tfName, const std::string& text) {
    for (const auto* look : {&normalState, &pressedState, &disabledState})
        setChildTexts(*look, &tfName, text);
}

void ButtonStated::setStatesTFText(const std::string& text) {
    for (const auto* look : {&normalState, &pressedState, &disabledState})
        setChildTexts(*look, nullptr, text);
}

void ButtonStated::onPointerDown(const engine::PointerEventData&) {
    if (isDisabled) return;
    show(normalState, false);
    show(pressedState, true);
}

void ButtonStated::onPointerUp(const engine::PointerEventData&) {
    // If the button was disabled while held, setDisabled has already hidden the pressed look, and
    // the release must not bring back the normal one.
    if (isDisabled) return;
    show(normalState, true);
    show(pressedState, false);
}

void ButtonStated::remapRefs(engine::RefRemap& map) {
    map(normalState);
    map(pressedState);
    map(disabledState);
    // The cached button is mapped too, because button() doesn't look again while the reference is
    // set.
    map(buttonRef);
}

}  // namespace game
