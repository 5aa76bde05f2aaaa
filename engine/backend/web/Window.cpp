/*
 * Runs the game's picture and pointer input on a canvas of the page, through WebGL 2. The
 * browser's callbacks arrive between frames and only queue events or set flags in State.
 * pollEvents() then refreshes the canvas size if needed and replays the queue into the pointer
 * router, and render() builds a draw list and draws it. open() prepares a State completely before
 * handing it to the Window module of the Runtime, so a running Runtime is needed first and one
 * window can be open at a time.
 */
#include "engine/backend/web/Window.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/gl/DrawListBuilder.h"
#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/PointerRouter.h"
#include "engine/backend/web/VibrationDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

// The canvas's top-left corner in CSS pixels of the viewport.
EM_JS(double, canvasLeft, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.getBoundingClientRect().left : 0;
});
EM_JS(double, canvasTop, (const char* selector), {
    const c = document.querySelector(UTF8ToString(selector));
    return c ? c.getBoundingClientRect().top : 0;
});

namespace engine::web {

namespace {
// Does not own the window: the Runtime's module does. Set as open() succeeds and cleared by the
// destructor.
Window* openWindow = nullptr;

enum class EventKind { MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp, FocusLost };

// An event as the browser gave it, kept until the next frame's input step.
struct PendingEvent {
    EventKind kind;
    int64_t finger = 0;
    // Mouse events carry CSS pixels from the canvas's corner, touches carry fractions of the
    // canvas's size, and FocusLost uses neither.
    float x = 0.f, y = 0.f;
};
}  // namespace

// Everything behind an open window. The browser's callbacks hold its raw address and the builder
// points at its font, so it must stay at one place on the heap and never be copied or moved.
struct Window::State {
    WindowConfig config;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    gl::FontAtlas font;
    gl::DrawListBuilder builder{&font};
    gl::DrawList list;
    gl::GlRenderer renderer;
    gl::PointerRouter pointer;
    std::vector<PendingEvent> events;

    int drawableWidth = 1, drawableHeight = 1;
    // Never below 1, because onTouch(), updateSize() and pixelRatio() divide by them.
    double cssWidth = 1.0, cssHeight = 1.0;
    bool isDrawing = true;
    bool isHidden = false;
    bool isHapticInstalled = false;
    // Asking the page for the canvas's size makes it lay itself out: done after a resize and
    // after each drawn frame, not for every frame of a batch.
    bool isSizeStale = true;

    // Also cleans up after an open() that fails half-way. The callbacks go first, as they point at
    // this object; the context is made current so that the renderer's GL calls reach it, and is
    // destroyed last. The haptics flag keeps a window that found no vibrator from clearing a
    // device set elsewhere.
    ~State() {
        if (isHapticInstalled) Haptics::setDevice(nullptr);
        unregisterCallbacks();
        if (context) {
            emscripten_webgl_make_context_current(context);
            renderer.shutdown();
            emscripten_webgl_destroy_context(context);
        }
    }

    const char* canvas() const { return config.canvas.c_str(); }

    // Measures the canvas and passes the result to Screen and the pointer router. A canvas of
    // 360x640 CSS pixels at a device ratio of 3 gets 1080x1920 drawable pixels and a dpi of 96 *
    // 1080 / 360 = 288.
    void updateSize() {
        isSizeStale = false;
        double w = 0.0, h = 0.0;
        emscripten_get_element_css_size(canvas(), &w, &h);
        cssWidth = std::max(1.0, w);
        cssHeight = std::max(1.0, h);
        double ratio = emscripten_get_device_pixel_ratio();
        // Each fixed dimension replaces the measured one on its own, so one may be fixed while the
        // other follows the page.
        int dw = config.fixedWidth > 0 ? config.fixedWidth : int(std::lround(cssWidth * ratio));
        int dh = config.fixedHeight > 0 ? config.fixedHeight : int(std::lround(cssHeight * ratio));
        dw = std::max(1, dw);
        dh = std::max(1, dh);
        // Setting a canvas's size clears it and renews its drawing buffer even when the numbers
        // stay the same, so it is done only on a change.
        if (dw != drawableWidth || dh != drawableHeight) {
            drawableWidth = dw;
            drawableHeight = dh;
            emscripten_set_canvas_element_size(canvas(), dw, dh);
        }
        Screen::setResolution(drawableWidth, drawableHeight);
        // A CSS inch is 96 CSS pixels.
        Screen::setDpi(float(96.0 * double(drawableWidth) / cssWidth));
        pointer.setSizes(int(std::lround(cssWidth)), int(std::lround(cssHeight)), drawableWidth, drawableHeight);
    }

    // Replays in order of arrival, so a press and release that both came between two frames still
    // reach the router as two events.
    void replay() {
        for (const PendingEvent& e : events) {
            switch (e.kind) {
                case EventKind::MouseDown:
                    pointer.mouseDown(e.x, e.y);
                    break;
                case EventKind::MouseMove:
                    pointer.mouseMove(e.x, e.y);
                    break;
                case EventKind::MouseUp:
                    pointer.mouseUp(e.x, e.y);
                    break;
                case EventKind::FingerDown:
                    pointer.fingerDown(e.finger, e.x, e.y);
                    break;
                case EventKind::FingerMove:
                    pointer.fingerMove(e.finger, e.x, e.y);
                    break;
                case EventKind::FingerUp:
                    pointer.fingerUp(e.finger, e.x, e.y);
                    break;
                case EventKind::FocusLost:
                    pointer.focusLost();
                    break;
            }
        }
        events.clear();
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* s = static_cast<State*>(user);
        // Only the primary button presses and releases. Moves pass regardless, since their button
        // field says nothing about which button is held.
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        // Window coordinates made relative to the canvas, so that a release outside it counts.
        float x = float(double(e->clientX) - canvasLeft(s->canvas()));
        float y = float(double(e->clientY) - canvasTop(s->canvas()));
        EventKind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? EventKind::MouseDown
                         : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EventKind::MouseMove
                                                              : EventKind::MouseUp;
        s->events.push_back({kind, 0, x, y});
        // Returning true prevents the browser's default for a press, such as starting a text
        // selection. Moves and releases are heard on the whole window, so their defaults are left
        // to the rest of the page.
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* s = static_cast<State*>(user);
        // A cancelled touch falls into the last case too, so a finger the browser takes away is
        // lifted and does not stay down.
        EventKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? EventKind::FingerDown
                         : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? EventKind::FingerMove
                                                              : EventKind::FingerUp;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that are merely still on the screen; queueing those
            // would repeat presses or lift fingers that remain down.
            if (!t.isChanged) continue;
            // A touch at 90 on a canvas 360 CSS pixels wide is stored as 0.25.
            s->events.push_back({kind, int64_t(t.identifier), float(double(t.targetX) / s->cssWidth),
                                 float(double(t.targetY) / s->cssHeight)});
        }
        // Handled here: no scrolling, zooming or mouse events made from the touch.
        return EM_TRUE;
    }

    // Only marks the size: the measuring waits for pollEvents(), so a burst of resize events costs
    // one layout.
    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* user) {
        static_cast<State*>(user)->isSizeStale = true;
        return EM_FALSE;
    }

    // Once the focus is gone, the release of a held button may never be reported, so the router is
    // told through the queue, after the events that came before.
    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
        static_cast<State*>(user)->events.push_back({EventKind::FocusLost});
        return EM_FALSE;
    }

    // While the page is hidden render() draws nothing. Hiding also counts as losing focus, as a
    // press may not see its release.
    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* s = static_cast<State*>(user);
        s->isHidden = e->hidden;
        if (e->hidden) s->events.push_back({EventKind::FocusLost});
        return EM_FALSE;
    }

    // Presses and touches are taken on the canvas, but mouse moves and releases on the window, so
    // a drag that leaves the canvas goes on and ends properly. Touches need no such care: the
    // browser keeps sending them to the element they began on.
    void registerCallbacks() {
        emscripten_set_mousedown_callback(canvas(), this, EM_TRUE, &State::onMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &State::onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &State::onMouse);
        emscripten_set_touchstart_callback(canvas(), this, EM_TRUE, &State::onTouch);
        emscripten_set_touchmove_callback(canvas(), this, EM_TRUE, &State::onTouch);
        emscripten_set_touchend_callback(canvas(), this, EM_TRUE, &State::onTouch);
        emscripten_set_touchcancel_callback(canvas(), this, EM_TRUE, &State::onTouch);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &State::onBlur);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &State::onResize);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, &State::onVisibility);
    }

    // Must mirror registerCallbacks() target for target; a handler left behind would be called
    // with a destroyed State. It needs the same canvas selector, so config.canvas must not change
    // while the window is open.
    void unregisterCallbacks() {
        emscripten_set_mousedown_callback(canvas(), nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchstart_callback(canvas(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(canvas(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(canvas(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(canvas(), nullptr, EM_TRUE, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    }
};

// Until the State is handed over, it belongs to this function, so each early return after its
// creation destroys it and with it whatever was set up so far.
Window* Window::open(const WindowConfig& config, std::string* error) {
    auto fail = [&](const std::string& why) -> Window* {
        if (error) *error = why;
        return nullptr;
    };
    if (!Runtime::exists()) return fail("the runtime is not running");
    if (openWindow) return fail("a window is open already");

    auto s = std::make_unique<State>();
    s->config = config;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // An opaque canvas: alpha values left by blending do not let the page show through.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = config.isAntialiased ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // The browser may discard the picture once it is shown, so drawn pixels can be relied on only
    // within the same callback as the drawing.
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer uses WebGL 2 alone; asking for every extension costs the start-up time.
    attrs.enableExtensionsByDefault = EM_FALSE;
    s->context = emscripten_webgl_create_context(s->canvas(), &attrs);
    if (s->context <= 0) return fail("this browser has no WebGL 2");
    // The renderer's start-up and glGetString() below act on the current context.
    emscripten_webgl_make_context_current(s->context);

    std::string why;
    if (!s->renderer.init(gl::ShaderDialect::GlslEs300, &why)) return fail("the renderer cannot start: " + why);

    s->font.loadForWindow(config.fontPath, "No DejaVu Sans font packaged with the page; text is not drawn");

    if (auto vibration = VibrationDevice::open()) {
        Haptics::setDevice(std::move(vibration));
        s->isHapticInstalled = true;
    }
    s->registerCallbacks();
    // Done before the first frame, so that the log line below and the first pollEvents() see real
    // sizes instead of the initial 1x1.
    s->updateSize();

    Window& w = Runtime::get().module<Window>();
    // Moves only the pointer; the State keeps its address, which the callbacks registered above
    // already hold.
    w.st = std::move(s);
    openWindow = &w;
    Log::info("Canvas open: " + std::to_string(w.drawableWidth()) + "x" + std::to_string(w.drawableHeight()) +
              " pixels, " + w.glDescription());
    return &w;
}

Window* Window::current() {
    return openWindow;
}

Window::Window() = default;

Window::~Window() {
    // Runs before st is destroyed, so current() already gives null while the State is torn down.
    if (openWindow == this) openWindow = nullptr;
}

// Like the other accessors, falls back to a neutral value on a Window that open() has not given a
// State.
int Window::drawableWidth() const {
    return st ? st->drawableWidth : 0;
}
int Window::drawableHeight() const {
    return st ? st->drawableHeight : 0;
}
// Taken from the sizes in use and not from the device, so fixed sizes count: 1080 drawable pixels
// across 540 CSS pixels give 2.
float Window::pixelRatio() const {
    return st ? float(double(st->drawableWidth) / st->cssWidth) : 1.f;
}

std::string Window::glDescription() const {
    if (!st) return {};
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

// Stops the drawing alone; pollEvents() goes on taking input and sizes.
void Window::setDrawing(bool isOn) {
    if (st) st->isDrawing = isOn;
}
bool Window::isDrawing() const {
    return st && st->isDrawing;
}
bool Window::isPageHidden() const {
    return st && st->isHidden;
}

const gl::RenderStats& Window::renderStats() const {
    // Static, because the returned reference has to outlive the call.
    static const gl::RenderStats none;
    return st ? st->renderer.stats() : none;
}

void Window::finish() {
    if (!st) return;
    // Reading a pixel waits for the drawing itself; WebGL's finish() need not.
    unsigned char pixel[4];
    // The pixel's value is thrown away; only the wait matters.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void Window::pollEvents() {
    if (!st) return;
    // Comes before the replay, so that the pointer positions are converted with the canvas's
    // current size.
    if (st->isSizeStale) st->updateSize();
    st->replay();
}

void Window::render() {
    // A skipped frame leaves isSizeStale as it is, so frames run without drawing do not make the
    // page lay itself out.
    if (!st || !st->isDrawing || st->isHidden) return;
    State& s = *st;
    emscripten_webgl_make_context_current(s.context);
    // The list is a member and is handed to the builder again for each frame drawn.
    s.builder.build(s.list, s.drawableWidth, s.drawableHeight);
    s.renderer.draw(s.list, &s.font);
    // devicePixelRatio changes without a resize event (zoom, another monitor).
    s.isSizeStale = true;
}

}  // namespace engine::web
