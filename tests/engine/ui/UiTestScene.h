// Builders of small overlay UIs for the UI tests.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline engine::Canvas* makeCanvas(const std::string& name, int sortingOrder = 0,
                                  engine::Transform* parent = nullptr) {
    auto* canvas = engine::GameObject::create(name, parent)->addComponent<engine::Canvas>();
    canvas->setSortingOrder(sortingOrder);
    return canvas;
}

// An element laid out in canvas units: anchors, pivot, anchored position, size delta.
inline engine::RectTransform* makeElement(const std::string& name, engine::Transform* parent,
                                          engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                                          engine::Vec2 position, engine::Vec2 size) {
    auto* rect = engine::GameObject::create(name, parent)->addComponent<engine::RectTransform>();
    rect->setAnchors(anchorMin, anchorMax);
    rect->setPivot(pivot);
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return rect;
}

// A container over the whole parent rectangle.
inline engine::RectTransform* makePanel(const std::string& name, engine::Transform* parent) {
    return makeElement(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// A button with an image over the rectangle (x, y, w, h), from the parent's lower-left corner.
inline engine::Button* makeButton(const std::string& name, engine::Transform* parent, engine::Rect r) {
    engine::RectTransform* rect =
        makeElement(name, parent, {0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    rect->gameObject()->addComponent<engine::Image>();
    return rect->gameObject()->addComponent<engine::Button>();
}

}  // namespace uitest
