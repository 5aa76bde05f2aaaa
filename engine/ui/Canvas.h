// Canvas: the root of a screen-space overlay UI. A root canvas lays its rectangle over the
// whole screen: its reference resolution (1080 x 1920) is scaled to fit the screen by the side
// that limits (the width on portrait phones, the height on wide windows), so one canvas unit is
// scaleFactor() pixels, and world units under it are screen pixels with
// the origin bottom-left. It follows the screen size when that changes.
//
// Canvases draw by sorting order (lowest first), ties in hierarchy order; a canvas nested in
// another draws as part of it unless it overrides the sorting with its own order. Within a
// canvas, graphics draw in hierarchy order: later ones on top.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

// A graphic as it is drawn, in the state its canvas groups and button give it.
struct CanvasGraphic {
    Graphic* graphic = nullptr;
    // Its element, laid out by the walk that listed it (none: the object has no RectTransform).
    RectTransform* rect = nullptr;
    // Its colour with the canvas groups' alpha and its button's tint applied.
    Color color;
    // Whether the canvas groups above let the pointer hit it.
    bool isBlockingRaycasts = true;
};

class Canvas : public Cloneable<Canvas> {
public:
    // Every enabled graphic of every canvas, back to front.
    static std::vector<CanvasGraphic> graphicsInDrawOrder();
    // Lays out every canvas now.
    static void forceUpdateCanvases();

    int sortingOrder() const { return order; }
    void setSortingOrder(int value) { order = value; }
    // A nested canvas with this set sorts on its own, by its own sorting order.
    bool overrideSorting() const { return isOverridingSorting; }
    void setOverrideSorting(bool value) { isOverridingSorting = value; }
    // Whether it sorts on its own: a root canvas, or a nested one overriding the sorting.
    bool isSortingRoot() const { return isRootCanvas() || isOverridingSorting; }

    // No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

    Vec2 referenceResolution() const { return reference; }
    void setReferenceResolution(Vec2 value) { reference = value; }
    // Screen pixels per canvas unit: the smaller of screen width over reference width and screen
    // height over reference height (of the root canvas).
    float scaleFactor() const;

    // The canvas's rectangle (added if the object has none).
    RectTransform* rectTransform() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // Its place among the enabled ones.
    RegistrySlot registrySlot;
    struct Walk;
    Canvas* parentCanvas() const;

    int order = 0;
    bool isOverridingSorting = false;
    Vec2 reference{1080.f, 1920.f};
};

}  // namespace engine
