/*
 * Cuts the rectangle's width by the fill, keeping its left edge.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Rect Image::filledRect() const {
    Rect r = rectTransform()->rect();
    r.width *= fill;
    return r;
}

}  // namespace engine
