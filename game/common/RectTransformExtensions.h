// Pointer tests on UI rectangles (screen pixels on a full-screen overlay canvas).
#pragma once

#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class RectTransformExtensions {
public:
    // The pointer lies in the rectangle spanned by the element's lower-left and upper-right world corners.
    static bool hitsMouse(const engine::RectTransform* rect);
    // That rectangle: origin at the lower-left world corner.
    static engine::Rect getWorldRect(const engine::RectTransform* rect);
};

}  // namespace game
