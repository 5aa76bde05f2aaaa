// Image: a filled shape in its rectangle.
#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Circle };

class Image : public Cloneable<Image, Graphic> {
public:
    ImageShape shape() const { return imageShape; }
    void setShape(ImageShape value) { imageShape = value; }
    // Corner radius of a rounded rectangle, in canvas units.
    float cornerRadius() const { return radius; }
    void setCornerRadius(float value) { radius = value; }
    // The share of the rectangle drawn, filled horizontally from the left: 0 to 1.
    float fillAmount() const { return fill; }
    void setFillAmount(float value) { fill = math::clamp01(value); }
    // The part of the local rectangle that the fill amount draws.
    Rect filledRect() const;

private:
    ImageShape imageShape = ImageShape::Rectangle;
    float radius = 16.f;
    float fill = 1.f;
};

}  // namespace engine
