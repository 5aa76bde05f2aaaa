/*
 * Turns queued pointer events into state that stays constant during a frame. The inject methods
 * only append to the queue; beginFrame applies events in order, and the getters read the result.
 */
#include "engine/platform/Input.h"

#include <deque>

namespace engine {

namespace {
struct PointerEvent {
    enum Kind { Down, Move, Up } kind;
    Vec2 position;
};

struct InputState {
    std::deque<PointerEvent> queue;
    bool down = false, up = false, held = false;
    Vec2 position{0.f};
};

InputState& st() {
    static InputState s;
    return s;
}
}  // namespace

bool Input::pointerDown() {
    return st().down;
}
bool Input::pointerUp() {
    return st().up;
}
bool Input::pointerHeld() {
    return st().held;
}
Vec2 Input::pointerPosition() {
    return st().position;
}

void Input::injectPointerDown(Vec2 position) {
    st().queue.push_back({PointerEvent::Down, position});
}
void Input::injectPointerMove(Vec2 position) {
    st().queue.push_back({PointerEvent::Move, position});
}
void Input::injectPointerUp(Vec2 position) {
    st().queue.push_back({PointerEvent::Up, position});
}
void Input::injectTap(Vec2 position) {
    injectPointerDown(position);
    injectPointerUp(position);
}

void Input::beginFrame() {
    auto& s = st();
    // Press and release flags last one frame; held and position carry over.
    s.down = s.up = false;
    while (!s.queue.empty()) {
        const PointerEvent e = s.queue.front();
        if (e.kind == PointerEvent::Down) {
            // One press or release per frame: the next one stays queued with everything behind it.
            // Down, Move, Up gives a press at the moved position now and the release next frame.
            if (s.down || s.up) break;
            s.down = true;
            s.held = true;
        } else if (e.kind == PointerEvent::Up) {
            if (s.down || s.up) break;
            if (!s.held) {
                // A release without a press (focus came back mid-drag): only move.
                s.position = e.position;
                s.queue.pop_front();
                continue;
            }
            s.up = true;
            s.held = false;
        }
        s.position = e.position;
        s.queue.pop_front();
    }
}

void Input::reset() {
    // Also drops events still queued.
    st() = InputState{};
}

}  // namespace engine
