/*
 * Filters mouse and touch events by who holds the pointer, converts their positions and passes
 * them to Input through down(), move() and up(), which also remember the last position. A press is
 * taken only while nothing is held, so at most one of the two held flags is set.
 */
#include "engine/backend/gl/PointerRouter.h"

#include <algorithm>

#include "engine/platform/Input.h"

namespace engine::gl {

// A size of at least 1 keeps fromPoints() from dividing by zero.
void PointerRouter::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowW = float(std::max(1, windowWidth));
    windowH = float(std::max(1, windowHeight));
    drawableW = float(std::max(1, drawableWidth));
    drawableH = float(std::max(1, drawableHeight));
}

// With a 100 x 50 window and a 200 x 100 drawable, point (10, 20) becomes (10.5 * 2, 100 - 20.5 *
// 2) = (21, 59).
Vec2 PointerRouter::fromPoints(float x, float y) const {
    // Whole points name a pixel square: take its centre.
    return {(x + 0.5f) * drawableW / windowW, drawableH - (y + 0.5f) * drawableH / windowH};
}

Vec2 PointerRouter::fromTouch(float x, float y) const {
    return {x * drawableW, (1.f - y) * drawableH};
}

void PointerRouter::down(Vec2 p) {
    last = p;
    Input::injectPointerDown(p);
}
void PointerRouter::move(Vec2 p) {
    last = p;
    Input::injectPointerMove(p);
}
void PointerRouter::up(Vec2 p) {
    last = p;
    Input::injectPointerUp(p);
}

void PointerRouter::mouseDown(float x, float y, bool isFromTouch) {
    if (isFromTouch || isHeld()) return;
    isMouseHeld = true;
    down(fromPoints(x, y));
}

// Also passes moves with no button down, so hovering reaches Input.
void PointerRouter::mouseMove(float x, float y, bool isFromTouch) {
    if (isFromTouch || isFingerHeld) return;
    move(fromPoints(x, y));
}

void PointerRouter::mouseUp(float x, float y, bool isFromTouch) {
    if (isFromTouch || !isMouseHeld) return;
    isMouseHeld = false;
    up(fromPoints(x, y));
}

void PointerRouter::fingerDown(int64_t id, float x, float y) {
    if (isHeld()) return;
    isFingerHeld = true;
    finger = id;
    down(fromTouch(x, y));
}

void PointerRouter::fingerMove(int64_t id, float x, float y) {
    if (!isFingerHeld || id != finger) return;
    move(fromTouch(x, y));
}

void PointerRouter::fingerUp(int64_t id, float x, float y) {
    if (!isFingerHeld || id != finger) return;
    isFingerHeld = false;
    up(fromTouch(x, y));
}

void PointerRouter::focusLost() {
    if (!isHeld()) return;
    isMouseHeld = isFingerHeld = false;
    // No event position comes with a focus loss, so the last one is used.
    up(last);
}

}  // namespace engine::gl
