// PointerRouter: turns the window's mouse and touch events into the primary pointer of
// Input. Mouse and the first finger down drive it, one at a time: while one holds the
// pointer the other is ignored, and so are further fingers and mouse events that the OS
// synthesises from touches. Positions become drawable pixels with the origin bottom-left.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine::gl {

class PointerRouter {
public:
    // The window's size in points and its drawable size in pixels.
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Window points, origin top-left; `isFromTouch` marks mouse events made from touches.
    void mouseDown(float x, float y, bool isFromTouch = false);
    void mouseMove(float x, float y, bool isFromTouch = false);
    void mouseUp(float x, float y, bool isFromTouch = false);
    // Fractions of the window, origin top-left.
    void fingerDown(int64_t finger, float x, float y);
    void fingerMove(int64_t finger, float x, float y);
    void fingerUp(int64_t finger, float x, float y);
    // The window lost the keyboard focus: a held pointer is let go where it was.
    void focusLost();

    bool isHeld() const { return isMouseHeld || isFingerHeld; }
    Vec2 fromPoints(float x, float y) const;
    Vec2 fromTouch(float x, float y) const;

private:
    void down(Vec2 p);
    void move(Vec2 p);
    void up(Vec2 p);

    float windowW = 1.f, windowH = 1.f, drawableW = 1.f, drawableH = 1.f;
    bool isMouseHeld = false;
    bool isFingerHeld = false;
    int64_t finger = 0;
    Vec2 last{0.f};
};

}  // namespace engine::gl
