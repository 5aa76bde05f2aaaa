// RectTransform: the rectangle of a UI element, next to the Transform of its object.
//
// The Transform's local position is the element's pivot point in its parent's rectangle
// space, derived from the anchors, the pivot, the anchored position and the size delta; the
// world corners are the local rectangle's corners through the Transform's local-to-world
// matrix. Moving the Transform (position, a tween) moves the anchored position with it, and
// scaling or rotating it shows in the corners. Under an overlay Canvas world units are screen
// pixels with the origin bottom-left, like the input.
//
// Layout is brought up to date by every setter and every query, and by the canvases once a
// frame, so reading the Transform of an element directly is current unless the screen size
// or the element's parent changed since.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

class RectTransform final : public Cloneable<RectTransform, Component> {
public:
    // Where the element's corners attach in the parent rectangle, as fractions of its size.
    Vec2 anchorMin() const { return minAnchor; }
    void setAnchorMin(Vec2 value);
    Vec2 anchorMax() const { return maxAnchor; }
    void setAnchorMax(Vec2 value);
    void setAnchors(Vec2 min, Vec2 max);
    // The point the element is placed and scaled around, as fractions of its own size.
    Vec2 pivot() const { return pivotPoint; }
    void setPivot(Vec2 value);
    // The pivot relative to the anchors' reference point (the anchors blended by the pivot).
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 value);
    // The size beyond the span of the anchors: the size itself when the anchors coincide.
    Vec2 sizeDelta() const { return delta; }
    void setSizeDelta(Vec2 value);
    // The lower-left corner relative to the lower-left anchor.
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 value);
    // The upper-right corner relative to the upper-right anchor.
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 value);
    // Sets the size along x (axis 0) or y (axis 1), keeping the anchors.
    void setSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in local space, with the pivot at the origin.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    std::array<Vec3, 4> worldCorners() const;
    // Whether the screen point, seen straight along +z, falls inside the rectangle.
    bool containsScreenPoint(Vec2 screenPoint) const;

    // Brings this element (and what it depends on) up to date now.
    void refresh() const;

    // rect() and worldCorners() as the last layout left them, for readers that come right after
    // Canvas::graphicsInDrawOrder() has laid every element out.
    const Rect& laidOutRect() const { return currentRect; }
    std::array<Vec3, 4> laidOutCorners() const;

protected:
    void awake() override { refresh(); }
    // Keeps the world position when asked to, else the anchored position in the new parent.
    void onTransformParentChanged(bool worldPositionStays) override;

private:
    friend class Canvas;
    friend class EventSystem;

    // containsScreenPoint() on the layout as it stands.
    bool hitTest(Vec2 screenPoint) const;
    void layoutWith(Transform* parent, const Rect& parentRect) const;
    // A root overlay canvas places its rectangle over the whole screen.
    bool layoutAsRootCanvas() const;
    void propagate(const Rect& newRect) const;
    Vec2 anchorReference(const Rect& parentRect) const;
    Rect rectIn(const Rect& parentRect) const;

    // A root canvas drives these, so they change in const layout passes too.
    mutable Vec2 minAnchor{0.5f};
    mutable Vec2 maxAnchor{0.5f};
    mutable Vec2 pivotPoint{0.5f};
    mutable Vec2 anchored{0.f};
    mutable Vec2 delta{100.f};

    // The last layout: what it wrote to the Transform and what it was computed against.
    mutable bool hasLayout = false;
    mutable Vec2 writtenLocal{0.f};
    mutable Ref<Transform> layoutParent;
    mutable Rect layoutParentRect;
    mutable Rect currentRect;
};

}  // namespace engine
