/*
 * Computes each element's rectangle and writes the matching local position to its Transform.
 * refresh() climbs to the parents first, then layoutWith() places the element, and propagate()
 * passes a changed rectangle down to the children. The Transform may also be moved directly, so
 * each pass compares it with the last written position and folds a difference into the anchored
 * position. Setters therefore refresh both before and after their change.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLookup.h"

namespace engine {

namespace {
RectTransform* rectOf(const Transform* t) {
    return t ? UiLookup::find<RectTransform>(t->gameObject()) : nullptr;
}

bool differs(const Vec3& a, const Vec3& b, float eps) {
    return glm::any(glm::greaterThan(glm::abs(a - b), Vec3(eps)));
}
}  // namespace

// With anchors 0.2 and 0.6 and pivot 0.25 the blend is 0.3; in a parent from x = -100, 200 wide,
// that gives -40.
Vec2 RectTransform::anchorReference(const Rect& p) const {
    Vec2 blend = minAnchor + (maxAnchor - minAnchor) * pivotPoint;
    return {p.x + p.width * blend.x, p.y + p.height * blend.y};
}

// In a parent 200 wide, anchors 0 and 1 with a delta of -20 give a width of 180, starting at -90
// for pivot 0.5.
Rect RectTransform::rectIn(const Rect& p) const {
    Vec2 size = Vec2(p.width, p.height) * (maxAnchor - minAnchor) + delta;
    return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
}

void RectTransform::refresh() const {
    const Transform* t = transform();
    if (!t) return;
    Transform* parent = t->parent();
    // Only the direct parent is asked: if it has no RectTransform, the element is laid out against
    // a default Rect.
    RectTransform* parentRect = rectOf(parent);
    if (parentRect) parentRect->refresh();
    layoutWith(parent, parentRect ? parentRect->currentRect : Rect{});
}

void RectTransform::layoutWith(Transform* parent, const Rect& parentRect) const {
    if (layoutAsRootCanvas()) return;
    Transform* t = transform();
    Vec3 local = t->localPosition();
    Vec2 current(local);
    if (!hasLayout) {
        // First layout: adopt wherever the Transform stands.
        anchored = current - anchorReference(parentRect);
        hasLayout = true;
    } else if (current != writtenLocal) {
        // Moved through the Transform since: in the parent space it was moved in.
        anchored = current - anchorReference(layoutParent == parent ? layoutParentRect : parentRect);
    }
    layoutParent = parent;
    layoutParentRect = parentRect;
    Vec2 target = anchorReference(parentRect) + anchored;
    if (target != current) t->setLocalPosition({target.x, target.y, local.z});
    // Any other value found here next time counts as a move from outside. With the reference at 20
    // and anchored at 10, 30 is written; a Transform then moved to 35 makes anchored 15.
    writtenLocal = target;
    propagate(rectIn(parentRect));
}

void RectTransform::onTransformParentChanged(bool worldPositionStays) {
    // Nothing to carry over yet: the first layout adopts the Transform's position.
    if (!hasLayout) return;
    Transform* t = transform();
    Transform* parent = t->parent();
    RectTransform* parentRect = rectOf(parent);
    if (parentRect) parentRect->refresh();
    Rect newParentRect = parentRect ? parentRect->currentRect : Rect{};
    Vec2 current(t->localPosition());
    if (worldPositionStays) {
        anchored = current - anchorReference(newParentRect);
    } else if (current != writtenLocal) {
        // Moved through the Transform before, under the old parent.
        anchored = current - anchorReference(layoutParentRect);
    }
    // Marks the position as already accounted for, or layoutWith() would take it for a new move
    // and recompute anchored.
    writtenLocal = current;
    layoutParent = parent;
    layoutParentRect = newParentRect;
    layoutWith(parent, newParentRect);
}

bool RectTransform::layoutAsRootCanvas() const {
    const Canvas* canvas = UiLookup::find<Canvas>(gameObject());
    if (!canvas || !canvas->isRootCanvas()) return false;
    Transform* t = transform();
    float scale = canvas->scaleFactor();
    Vec2 screen{float(Screen::width()), float(Screen::height())};
    // A 1920x1080 screen at scale 1.5 gives a 1280x720 rectangle. The anchors, pivot, delta and
    // anchored position are overwritten on every pass, so values set on a root canvas do not last.
    Vec2 size = screen / scale;
    minAnchor = maxAnchor = Vec2(0.f);
    pivotPoint = Vec2(0.5f);
    delta = size;
    anchored = size * 0.5f;

    Vec3 position(screen * 0.5f, 0.f);
    // Under a parent the world values carry rounding errors, so they are compared with a
    // tolerance; exact tests could rewrite the Transform on every pass.
    if (Transform* parent = t->parent()) {
        // Overlay canvases ignore where their parent stands.
        if (differs(t->position(), position, 1e-3f)) t->setPosition(position);
        if (math::angle(t->rotation(), math::identity()) > 1e-3f) t->setRotation(math::identity());
        Vec3 parentScale = parent->lossyScale();
        // Cancels the parent's scale: 1.5 under -2 gives -0.75, which multiplies back to 1.5. The
        // lower bound avoids a division by zero.
        Vec3 localScale =
            Vec3(scale) / glm::max(glm::abs(parentScale), Vec3(1e-12f)) * glm::sign(parentScale);
        if (differs(t->localScale(), localScale, 1e-6f)) t->setLocalScale(localScale);
    } else {
        if (t->localPosition() != position) t->setLocalPosition(position);
        if (t->localRotation() != math::identity()) t->setLocalRotation(math::identity());
        if (t->localScale() != Vec3(scale)) t->setLocalScale(Vec3(scale));
    }
    hasLayout = true;
    writtenLocal = Vec2(t->localPosition());
    layoutParent = t->parent();
    propagate({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
    return true;
}

void RectTransform::propagate(const Rect& newRect) const {
    // An unchanged rectangle ends the walk down, which keeps repeated refreshes cheap.
    if (newRect == currentRect) return;
    currentRect = newRect;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* child = t->child(i);
        if (RectTransform* r = rectOf(child)) r->layoutWith(t, currentRect);
    }
}

// The first refresh takes in any direct move of the Transform while the old anchors still hold;
// the second lays out with the new ones. The other setters follow the same order.
void RectTransform::setAnchorMin(Vec2 value) {
    refresh();
    minAnchor = value;
    refresh();
}

void RectTransform::setAnchorMax(Vec2 value) {
    refresh();
    maxAnchor = value;
    refresh();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    refresh();
    minAnchor = min;
    maxAnchor = max;
    refresh();
}

void RectTransform::setPivot(Vec2 value) {
    refresh();
    pivotPoint = value;
    refresh();
}

Vec2 RectTransform::anchoredPosition() const {
    refresh();
    return anchored;
}

void RectTransform::setAnchoredPosition(Vec2 value) {
    refresh();
    anchored = value;
    refresh();
}

void RectTransform::setSizeDelta(Vec2 value) {
    refresh();
    delta = value;
    refresh();
}

Vec2 RectTransform::offsetMin() const {
    refresh();
    return anchored - delta * pivotPoint;
}

// Moves the lower-left corner and leaves the upper-right one. With pivot 0.5, anchored 0 and delta
// 100, changing -50 to -30 gives delta 80 and anchored 10, so the far corner stays at 50.
void RectTransform::setOffsetMin(Vec2 value) {
    refresh();
    Vec2 shift = value - (anchored - delta * pivotPoint);
    delta -= shift;
    anchored += shift * (Vec2(1.f) - pivotPoint);
    refresh();
}

Vec2 RectTransform::offsetMax() const {
    refresh();
    return anchored + delta * (Vec2(1.f) - pivotPoint);
}

// The mirror case: weighting the shift by the pivot holds the lower-left corner still.
void RectTransform::setOffsetMax(Vec2 value) {
    refresh();
    Vec2 shift = value - (anchored + delta * (Vec2(1.f) - pivotPoint));
    delta += shift;
    anchored += shift * pivotPoint;
    refresh();
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    refresh();
    int a = axis == 0 ? 0 : 1;
    float parentSize = a == 0 ? layoutParentRect.width : layoutParentRect.height;
    // Solves rectIn() for delta: size 50 in a parent 200 wide with anchors 0 and 1 needs -150.
    delta[a] = size - parentSize * (maxAnchor[a] - minAnchor[a]);
    refresh();
}

Rect RectTransform::rect() const {
    refresh();
    return currentRect;
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    refresh();
    return laidOutCorners();
}

std::array<Vec3, 4> RectTransform::laidOutCorners() const {
    const Mat4& m = transform()->localToWorldMatrix();
    const Rect& r = currentRect;
    return {math::transformPoint(m, {r.xMin(), r.yMin(), 0.f}),
            math::transformPoint(m, {r.xMin(), r.yMax(), 0.f}),
            math::transformPoint(m, {r.xMax(), r.yMax(), 0.f}),
            math::transformPoint(m, {r.xMax(), r.yMin(), 0.f})};
}

bool RectTransform::containsScreenPoint(Vec2 screenPoint) const {
    refresh();
    return hitTest(screenPoint);
}

bool RectTransform::hitTest(Vec2 screenPoint) const {
    Mat4 toLocal = transform()->worldToLocalMatrix();
    Vec3 origin = math::transformPoint(toLocal, Vec3(screenPoint, 0.f));
    Vec3 along = math::transformVector(toLocal, math::kForward);
    // Edge-on (or collapsed to nothing): nothing to hit.
    if (!(std::fabs(along.z) > 1e-12f)) return false;
    // Follows the view ray to the local plane z = 0, so rotated elements are tested where they
    // appear on screen.
    Vec3 hit = origin - along * (origin.z / along.z);
    return currentRect.contains(Vec2(hit));
}

}  // namespace engine
