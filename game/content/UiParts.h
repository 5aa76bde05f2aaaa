// UiParts: the few building blocks the content code lays its canvases out with.
// Sizes are in the 1080 x 1920 reference units of the root canvases.
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

namespace game::ui_parts {

inline constexpr engine::Vec2 kCenter{0.5f, 0.5f};

// A UI element: both anchors at `anchor`, its pivot, its position from the anchor and its size.
engine::GameObject* element(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                            engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);

// An element `size` big centred at `position` from `anchor`.
engine::GameObject* centred(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size);

// An element over the whole parent, inset by `inset` on every side.
engine::GameObject* stretch(const std::string& name, engine::GameObject* parent, float inset = 0.f);

engine::Image* paint(engine::GameObject* go, engine::Color color,
                     engine::ImageShape shape = engine::ImageShape::Rectangle, float radius = 0.f,
                     bool isRaycastTarget = false);

// Text that never takes taps from the buttons it sits on.
engine::Text* write(engine::GameObject* go, const std::string& text, int fontSize, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// write() on a centred() element.
engine::Text* label(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, const std::string& text, int fontSize,
                    engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

}  // namespace game::ui_parts
