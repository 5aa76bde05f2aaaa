// Pointer tests on UI rectangles (screen pixels on a full-screen overlay canvas).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class RectTransformExtensions {
public:
    // The pointer lies in the rectangle spanned by the element's lower-left and upper-right world corners.
    static bool hitsMouse(const engine::RectTransform* rect);
    // That rectangle: origin at the lower-left world corner.
    static engine::Rect getWorldRect(const engine::RectTransform* rect);

    // The elements below `root` (inactive ones too; not the root's own) that a tap on UI may land on.
    static void appendDescendantRects(const engine::GameObject* root,
                                      std::vector<engine::Ref<engine::RectTransform>>& out);
    // The "Fill" of the "ProgressFill" bar below `parent`, emptied, with its full width in `fullWidth`;
    // null without one.
    static engine::RectTransform* takeProgressFill(const engine::GameObject* parent, float& fullWidth);
    // `fill` as wide as `fraction` of its full width.
    static void setFillFraction(engine::RectTransform* fill, float fullWidth, float fraction);
    // Whether the pointer is on one of them that is shown.
    static bool anyShownHitsMouse(const std::vector<engine::Ref<engine::RectTransform>>& rects);
};

}  // namespace game
