/*
 * Creates interface objects under a parent and gives them a rect, an image or a text. element()
 * and stretch() are the two ways of placing, at a point or over the whole parent; paint() and
 * write() add what is seen, and label() joins placing and writing in one call.
 */
#include "game/content/UiParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game::ui_parts {

using engine::GameObject;
using engine::Vec2;

GameObject* element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                    Vec2 size) {
    GameObject* go = GameObject::create(name, parent->transform());
    auto* rect = go->addComponent<engine::RectTransform>();
    // With both anchors on one point, the size delta is simply the element's size and does not
    // follow the parent.
    rect->setAnchors(anchor, anchor);
    rect->setPivot(pivot);
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return go;
}

GameObject* centred(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    return element(name, parent, anchor, kCenter, position, size);
}

GameObject* stretch(const std::string& name, GameObject* parent, float inset) {
    GameObject* go = GameObject::create(name, parent->transform());
    auto* rect = go->addComponent<engine::RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setPivot(kCenter);
    rect->setAnchoredPosition({0, 0});
    // With anchors on opposite corners the size delta is added to the parent's size, so it is
    // negative and counts the inset twice, once per side: 6 within a 124 wide parent gives 112.
    rect->setSizeDelta({-2.f * inset, -2.f * inset});
    return go;
}

engine::Image* paint(GameObject* go, engine::Color color, engine::ImageShape shape, float radius,
                     bool isRaycastTarget) {
    auto* image = go->addComponent<engine::Image>();
    image->setColor(color);
    image->setShape(shape);
    image->setCornerRadius(radius);
    image->setRaycastTarget(isRaycastTarget);
    return image;
}

engine::Text* write(GameObject* go, const std::string& text, int fontSize, engine::Color color,
                    engine::TextAnchor alignment) {
    auto* label = go->addComponent<engine::Text>();
    label->setText(text);
    label->setFontSize(fontSize);
    label->setColor(color);
    label->setAlignment(alignment);
    label->setRaycastTarget(false);
    return label;
}

engine::Text* label(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                    const std::string& text, int fontSize, engine::Color color,
                    engine::TextAnchor alignment) {
    return write(centred(name, parent, anchor, position, size), text, fontSize, color, alignment);
}

}  // namespace game::ui_parts
