// Graphic: the base of visible UI elements (Image, Text): a colour, and whether the pointer
// can hit it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Graphic() { ticks = false; }

    Color color() const { return graphicColor; }
    void setColor(Color c) { graphicColor = c; }
    // Whether the event system can route the pointer to it.
    bool raycastTarget() const { return isRaycastTarget; }
    void setRaycastTarget(bool value) { isRaycastTarget = value; }

    // The element's rectangle (added if the object has none).
    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

protected:
    void awake() override;

private:
    Color graphicColor = Color::white();
    bool isRaycastTarget = true;
};

}  // namespace engine
