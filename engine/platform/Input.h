// Input: the primary pointer (mouse or first touch). Events are queued by the window
// (or injected by tests and bots) and latched at the start of each frame. A press and a
// release queued for the same frame are spread over two frames, so no tap is lost.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class Input {
public:
    // Went down in this frame.
    static bool pointerDown();
    // Went up in this frame.
    static bool pointerUp();
    // Is down.
    static bool pointerHeld();
    // In pixels, origin bottom-left.
    static Vec2 pointerPosition();

    // Event feed, positions in pixels with the origin bottom-left.
    static void injectPointerDown(Vec2 position);
    static void injectPointerMove(Vec2 position);
    static void injectPointerUp(Vec2 position);
    // Down now, up in a later frame: what the frame loop sees as one tap.
    static void injectTap(Vec2 position);

    // Internal: frame step 1, and runtime boot.
    static void beginFrame();
    static void reset();
};

}  // namespace engine
