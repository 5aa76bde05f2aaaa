/*
 * Measures UI elements as world rectangles, tests the pointer against them, and drives a progress
 * bar by resizing its fill. appendDescendantRects gathers the tap areas and anyShownHitsMouse
 * tests them later, checking visibility at that moment, so elements may be shown or hidden in
 * between. takeProgressFill has to come before setFillFraction, because it measures the full width
 * that the fractions scale.
 */
#include "game/common/RectTransformExtensions.h"

#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/common/LoadingSceneNames.h"
#include "game/common/SceneObjectHelper.h"

namespace game {

engine::Rect RectTransformExtensions::getWorldRect(const engine::RectTransform* rect) {
    if (!rect) return {};
    auto corners = rect->worldCorners();
    engine::Vec3 lowerLeft = corners[0];
    // Corners 0 and 2 are diagonal opposites, so a mirrored element yields a negative width or
    // height.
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
    // Points exactly on an edge count as hits.
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

void RectTransformExtensions::appendDescendantRects(const engine::GameObject* root,
                                                    std::vector<engine::Ref<engine::RectTransform>>& out) {
    // The search below also returns the root's own element, which would make the whole panel a tap
    // area.
    auto* own = root->getComponent<engine::RectTransform>();
    for (engine::RectTransform* r : root->getComponentsInChildren<engine::RectTransform>(true))
        if (r != own) out.emplace_back(r);
}

bool RectTransformExtensions::anyShownHitsMouse(
    const std::vector<engine::Ref<engine::RectTransform>>& rects) {
    for (const auto& ref : rects) {
        const engine::RectTransform* r = ref.get();
        if (r && r->gameObject()->activeInHierarchy() && hitsMouse(r)) return true;
    }
    return false;
}

engine::RectTransform* RectTransformExtensions::takeProgressFill(const engine::GameObject* parent,
                                                                 float& fullWidth) {
    engine::GameObject* bar = SceneObjectHelper::getChildByName(parent, LoadingSceneNames::kProgressFill);
    auto* fill =
        SceneObjectHelper::getChildComponentByName<engine::RectTransform>(bar, LoadingSceneNames::kFill);
    if (!fill) return nullptr;
    // Read the width before the next line empties the bar; afterwards it would measure 0.
    fullWidth = fill->rect().width;
    fill->setSizeWithCurrentAnchors(0, 0.f);
    return fill;
}

void RectTransformExtensions::setFillFraction(engine::RectTransform* fill, float fullWidth, float fraction) {
    // The fraction is not clamped: with a full width of 400, 0.25 gives 100 and 1.5 gives 600.
    if (fill) fill->setSizeWithCurrentAnchors(0, fraction * fullWidth);
}

}  // namespace game
