// EventInjector: puts synthetic events into the open window's SDL event queue, as a person
// using the mouse, a touch screen or the keyboard would; the window's event pump handles them
// in the next frame like any other. For tests and scripted demos. Does nothing without a window.
#pragma once

#include <cstdint>

namespace engine::sdl {

enum class InjectedKey { Escape, F12 };
enum class FingerPhase { Down, Move, Up };

class EventInjector {
public:
    // In window points, origin top-left. `isFromTouch` marks the mouse events an OS makes from touches.
    static void mouseButton(float x, float y, bool isDown, bool isFromTouch = false);
    static void mouseMotion(float x, float y, bool isFromTouch = false);
    // In fractions of the window, origin top-left.
    static void finger(int64_t id, float x, float y, FingerPhase phase);
    // A press and its release.
    static void key(InjectedKey key);
    // The window's close button.
    static void closeButton();
    static void focusLost();
};

}  // namespace engine::sdl
