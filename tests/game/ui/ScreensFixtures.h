// Small overlay UIs for the screens tests: canvases, panels, buttons and taps on them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLookup.h"
#include "engine/platform/Screen.h"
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

// The window sizes the interface must fit: phones from 9:16 to 9:21, the desktop default, a
// wide desktop window and a very narrow one.
struct WindowSize {
    int width, height;
};
inline const std::vector<WindowSize>& windowSizes() {
    static const std::vector<WindowSize> sizes = {{1080, 1920}, {540, 960}, {1080, 2340},
                                                  {720, 1280},  {1280, 500}, {280, 960}};
    return sizes;
}

// The controls (shown or not) that reach outside the screen, or that are smaller on it than
// `minSize` reference units scaled as the canvas scales: "name (x, y, w, h)".
inline std::vector<std::string> controlsOffScreen(float minSize = 60.f) {
    std::vector<std::string> off;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    for (engine::Selectable* s : engine::GameObject::findObjectsOfType<engine::Selectable>(true)) {
        auto* rect = s->getComponent<engine::RectTransform>();
        auto* canvas = engine::UiLookup::findInParents<engine::Canvas>(s->gameObject());
        if (!rect || !canvas) continue;
        engine::Rect r = game::RectTransformExtensions::getWorldRect(rect);
        const float least = minSize * canvas->scaleFactor();
        if (r.xMin() < -0.5f || r.xMax() > w + 0.5f || r.yMin() < -0.5f || r.yMax() > h + 0.5f ||
            std::min(r.width, r.height) < least)
            off.push_back(s->gameObject()->name() + " (" + std::to_string(int(r.x)) + ", " +
                          std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) + ", " +
                          std::to_string(int(r.height)) + ")");
    }
    return off;
}

inline void tap(testsupport::TestRuntime& rt, const engine::Component* c) {
    rt.tap(centerOf(c));
}

}  // namespace screenstest
