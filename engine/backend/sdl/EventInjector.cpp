/*
 * Builds SDL events by hand and queues them, so they reach the window's handler through
 * SDL_PollEvent as real input does. The public methods fill in an event and end in push(), which
 * drops it when no window is open. Mouse positions are cut to whole points, while finger positions
 * stay fractions.
 */
#include "engine/backend/sdl/EventInjector.h"

#include <SDL2/SDL.h>

#include "engine/backend/sdl/Window.h"

namespace engine::sdl {

namespace {
Uint32 windowId() {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    return w ? SDL_GetWindowID(w) : 0;
}

void push(SDL_Event& e) {
    if (!Window::current()) return;
    SDL_PushEvent(&e);
}

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId();
    e.window.event = Uint8(id);
    push(e);
}
}  // namespace

void EventInjector::mouseButton(float x, float y, bool isDown, bool isFromTouch) {
    SDL_Event e{};
    e.type = isDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId();
    // The window's handler compares `which` with SDL_TOUCH_MOUSEID to tell mouse events made from
    // touches apart from real ones.
    e.button.which = isFromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = isDown ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = Sint32(x);
    e.button.y = Sint32(y);
    push(e);
}

void EventInjector::mouseMotion(float x, float y, bool isFromTouch) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.which = isFromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.motion.x = Sint32(x);
    e.motion.y = Sint32(y);
    push(e);
}

void EventInjector::finger(int64_t id, float x, float y, FingerPhase phase) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down   ? SDL_FINGERDOWN
             : phase == FingerPhase::Move ? SDL_FINGERMOTION
                                          : SDL_FINGERUP;
    // The device number is fixed, as the window's handler passes on only fingerId to tell fingers
    // apart.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase == FingerPhase::Up ? 0.f : 1.f;
    e.tfinger.windowID = windowId();
    push(e);
}

void EventInjector::key(InjectedKey key) {
    SDL_Keycode code = key == InjectedKey::Escape ? SDLK_ESCAPE : SDLK_F12;
    // The press must be queued before the release. The zeroed event leaves `repeat` at 0; the
    // window's handler ignores key presses marked as repeats.
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        push(e);
    }
}

void EventInjector::closeButton() {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

void EventInjector::focusLost() {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}

}  // namespace engine::sdl
