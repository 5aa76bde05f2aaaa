#include "game/common/RectTransformExtensions.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::Rect RectTransformExtensions::getWorldRect(const engine::RectTransform* rect) {
    if (!rect) return {};
    auto corners = rect->worldCorners();
    engine::Vec3 lowerLeft = corners[0];
    engine::Vec3 upperRight = corners[2];
    return {lowerLeft.x, lowerLeft.y, upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y};
}

bool RectTransformExtensions::hitsMouse(const engine::RectTransform* rect) {
    if (!rect) return false;
    engine::Rect r = getWorldRect(rect);
    engine::Vec2 p = engine::Input::pointerPosition();
    // A rectangle flipped by a negative scale still spans its two corners.
    float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
    float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

}  // namespace game
