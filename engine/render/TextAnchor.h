// TextAnchor: the point of a text block that sits at its position (3D labels) or the corner
// or edge of its rectangle it hugs (UI labels).
#pragma once

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Where lines of a block start: on the left, centred or on the right.
enum class TextAlignment { Left, Center, Right };

}  // namespace engine
