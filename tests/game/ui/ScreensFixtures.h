// Small overlay UIs for the screens tests: canvases, panels, buttons and taps on them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/RectTransformExtensions.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestRuntime.h"

namespace screenstest {

inline engine::EventSystem* makeEventSystem() {
    return engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
}

// A child with a rectangle over the whole parent.
inline engine::GameObject* panel(const std::string& name, engine::GameObject* parent) {
    return uitest::makePanel(name, parent->transform())->gameObject();
}

// A button at (x, y, 200, 100) from the parent's lower-left corner, with a label child.
inline engine::Button* button(const std::string& name, engine::GameObject* parent, float x = 100,
                              float y = 100) {
    engine::Button* b = uitest::makeButton(name, parent->transform(), {x, y, 200, 100});
    auto* label = uitest::makePanel("Label", b->transform())->gameObject()->addComponent<engine::Text>();
    label->setRaycastTarget(false);
    return b;
}

inline engine::Vec2 centerOf(const engine::Component* c) {
    return game::RectTransformExtensions::getWorldRect(c->getComponent<engine::RectTransform>()).center();
}

// The labels, shown or not, that reach outside the plaque (the image) they are written on, by more
// than a few pixels (a glyph may be nudged to look centred): "name of the label in name of the plaque".
inline std::vector<std::string> labelsOffTheirPlaque() {
    std::vector<std::string> off;
    for (engine::Text* text : engine::GameObject::findObjectsOfType<engine::Text>(true)) {
        engine::Transform* parent = text->transform()->parent();
        auto* plaque = parent ? parent->gameObject()->getComponent<engine::Image>() : nullptr;
        if (!plaque) continue;
        engine::Rect outer =
            game::RectTransformExtensions::getWorldRect(plaque->getComponent<engine::RectTransform>());
        engine::Rect inner =
            game::RectTransformExtensions::getWorldRect(text->getComponent<engine::RectTransform>());
        const float slack = 4.f;
        if (inner.xMin() < outer.xMin() - slack || inner.xMax() > outer.xMax() + slack ||
            inner.yMin() < outer.yMin() - slack || inner.yMax() > outer.yMax() + slack)
            off.push_back(text->gameObject()->name() + " in " + parent->gameObject()->name());
    }
    return off;
}

inline void tap(testsupport::TestRuntime& rt, const engine::Component* c) {
    rt.tap(centerOf(c));
}

}  // namespace screenstest
