/*
 * Opens the single SDL window with an OpenGL context and does its work for each frame. open()
 * gathers the context, renderer, font and haptics in a State and hands it to the Runtime's Window
 * module only once all required parts work; a Window without a State does nothing or returns
 * neutral values. In a frame, pollEvents() feeds input to the pointer router and refreshes the
 * sizes, then render() builds the draw list, draws it, saves requested screenshots and swaps. The
 * GL calls rely on the window's context being current on the calling thread.
 */
#include "engine/backend/sdl/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/gl/DrawListBuilder.h"
#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/PointerRouter.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlHapticDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace engine::sdl {

namespace {
// Not an owner: open() sets it as its last step and the Window's destructor clears it.
Window* openWindow = nullptr;

struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool isGles = false;
    int samples = 0;
};

// A renderer that rasterises on the CPU (Mesa's llvmpipe and softpipe, SwiftShader), where
// every extra sample costs a frame's worth of fragment work.
bool isSoftwareRenderer() {
    // Needs a current context; without a name the renderer counts as hardware.
    const GLubyte* name = glGetString(GL_RENDERER);
    if (!name) return false;
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (text.find(soft) != std::string::npos) return true;
    return false;
}

// Tries desktop core 3.3, then ES 3.0, each with and then without multisampling. A software
// renderer gets the software sample count instead (the window is made again for it).
bool createContext(const WindowConfig& config, int width, int height, Context& out, std::string& why) {
    struct Attempt {
        bool isGles;
        int samples;
    };
    std::vector<Attempt> attempts;
    for (bool gles : {false, true}) {
        if (config.msaaSamples > 0) attempts.push_back({gles, config.msaaSamples});
        attempts.push_back({gles, 0});
    }
    for (size_t i = 0; i < attempts.size(); ++i) {
        // A copy, not a reference, because the insert below can reallocate the vector.
        const Attempt a = attempts[i];
        // Clears what the previous attempt set. The attributes must be in place before
        // SDL_CreateWindow, which picks the pixel format from them.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            a.isGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.isGles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
        SDL_Window* w =
            SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w) {
            why = SDL_GetError();
            continue;
        }
        SDL_GLContext gl = SDL_GL_CreateContext(w);
        if (!gl) {
            why = SDL_GetError();
            SDL_DestroyWindow(w);
            continue;
        }
        // Epoxy gives the version as major times ten plus minor, so 33 means 3.3. It reads the
        // current context, which SDL_GL_CreateContext has just made current.
        int version = epoxy_gl_version();
        if (version < (a.isGles ? 30 : 33)) {
            why = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " only";
            SDL_GL_DeleteContext(gl);
            SDL_DestroyWindow(w);
            continue;
        }
        int softSamples = std::max(0, config.softwareMsaaSamples);
        if (a.samples > softSamples && isSoftwareRenderer()) {
            SDL_GL_DeleteContext(gl);
            SDL_DestroyWindow(w);
            // The renderer's name is known only once a context exists, so the replacement attempt
            // goes in right after this one. With 4 samples asked and 2 for software, 4 is dropped
            // and 2 is tried next; 2 is not above 2, so it is kept and the loop cannot repeat the
            // swap.
            attempts.insert(attempts.begin() + std::ptrdiff_t(i) + 1, {a.isGles, softSamples});
            continue;
        }
        out = {w, gl, a.isGles, a.samples};
        return true;
    }
    return false;
}

// Keeps a portrait window inside the display's usable area, with its aspect ratio.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Capped at 1, so the window only shrinks. For 1080x1920 on a usable 1920x1040 the height
    // decides: 988 / 1920 is about 0.515, which gives 556x988.
    float scale =
        std::min({1.f, float(usable.w) * 0.95f / float(width), float(usable.h) * 0.95f / float(height)});
    width = std::max(1, int(std::lround(float(width) * scale)));
    height = std::max(1, int(std::lround(float(height) * scale)));
}
}  // namespace

// What exists only while the window is open. The font is declared before the builder, which holds
// a pointer to it, so it is constructed first and destroyed last.
struct Window::State {
    Context ctx;
    WindowConfig config;
    gl::FontAtlas font;
    gl::DrawListBuilder builder{&font};
    gl::DrawList list;
    gl::GlRenderer renderer;
    bool isVsync = false;
    // The rate last applied by syncSwapInterval(). It starts at -2 because -1 is the value used
    // without a runtime, and the first call must not take that as already applied.
    int targetFps = -2;
    bool isHapticInstalled = false;

    int drawableWidth = 1, drawableHeight = 1;
    int windowWidth = 1, windowHeight = 1;
    bool isMinimized = false;

    gl::PointerRouter pointer;

    std::vector<std::filesystem::path> pendingShots;
    std::vector<std::filesystem::path> writtenShots;
    int shotCounter = 1;

    // Also cleans up after an open() that fails halfway, hence the null checks. The order matters:
    // the renderer frees its resources while the context is current, then the context goes, then
    // its window, and video last.
    ~State() {
        if (isHapticInstalled) Haptics::setDevice(nullptr);
        if (ctx.gl) {
            SDL_GL_MakeCurrent(ctx.window, ctx.gl);
            renderer.shutdown();
            SDL_GL_DeleteContext(ctx.gl);
        }
        if (ctx.window) SDL_DestroyWindow(ctx.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void updateSize() {
        SDL_GL_GetDrawableSize(ctx.window, &drawableWidth, &drawableHeight);
        SDL_GetWindowSize(ctx.window, &windowWidth, &windowHeight);
        // Sizes stay at 1 or more because the DPI and the pixel ratio divide by the window width.
        drawableWidth = std::max(1, drawableWidth);
        drawableHeight = std::max(1, drawableHeight);
        windowWidth = std::max(1, windowWidth);
        windowHeight = std::max(1, windowHeight);
        Screen::setResolution(drawableWidth, drawableHeight);
        pointer.setSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
    }

    void updateDpi() {
        float dpi = 0.f;
        int display = SDL_GetWindowDisplayIndex(ctx.window);
        if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.f) {
            // Scales by pixels per window point: 96 dpi with a drawable 2000 wide in a window 1000
            // wide gives 192. The sizes must therefore be up to date, so updateSize() runs first.
            Screen::setDpi(dpi * float(drawableWidth) / float(windowWidth));
        } else {
            Screen::setDpi(0.f);
        }
    }

    void handle(const SDL_Event& e);

    void syncSwapInterval() {
        int fps = Runtime::exists() ? Runtime::get().targetFrameRate() : -1;
        if (fps == targetFps) return;
        targetFps = fps;
        // Counts display refreshes per swap. At 60 Hz a target of 30 gives 2, 25 gives 2.4 and
        // rounds to 2, and 50 gives 1.2 and rounds to 1.
        int interval = 0;
        if (config.isVsync) {
            interval = 1;
            SDL_DisplayMode mode;
            int display = SDL_GetWindowDisplayIndex(ctx.window);
            // A target below the refresh rate presents every second (third...) refresh.
            if (fps > 0 && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                mode.refresh_rate > fps)
                interval = std::max(1, int(std::lround(float(mode.refresh_rate) / float(fps))));
        }
        // Records what the driver accepted, not what was asked; a refused interval falls back to
        // 0.
        isVsync = interval > 0 && SDL_GL_SetSwapInterval(interval) == 0;
        if (!isVsync) SDL_GL_SetSwapInterval(0);
    }

    void writeShots() {
        if (pendingShots.empty()) return;
        // One read serves all queued shots, since they show the same frame.
        std::vector<uint8_t> pixels = renderer.readPixels(drawableWidth, drawableHeight);
        for (const std::filesystem::path& path : pendingShots) {
            std::string why;
            if (Screenshot::writePng(path, drawableWidth, drawableHeight, pixels, &why)) {
                writtenShots.push_back(path);
                Log::info("Screenshot written to " + path.string());
            } else {
                Log::error("Screenshot failed: " + why);
            }
        }
        // Failed shots are dropped too, so they are logged once and not tried again.
        pendingShots.clear();
    }
};

void Window::State::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (Runtime::exists()) Runtime::get().requestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Closing the last window by hand also brings SDL_QUIT, but the event from
                // EventInjector::closeButton() comes alone, so both cases ask the runtime to quit.
                case SDL_WINDOWEVENT_CLOSE:
                    if (Runtime::exists()) Runtime::get().requestQuit();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    isMinimized = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    isMinimized = false;
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    // The new display may have another pixel density, so the sizes are read again
                    // before the DPI that depends on them.
                    updateSize();
                    updateDpi();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    pointer.focusLost();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Without this, holding F12 would queue a screenshot for each key repeat.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                if (Runtime::exists()) Runtime::get().requestQuit();
            } else if (e.key.keysym.sym == SDLK_F12) {
                pendingShots.push_back(Screenshot::nextFreeName(config.screenshotDir, shotCounter));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer.mouseDown(float(e.button.x), float(e.button.y), e.button.which == SDL_TOUCH_MOUSEID);
            break;
        case SDL_MOUSEMOTION:
            pointer.mouseMove(float(e.motion.x), float(e.motion.y), e.motion.which == SDL_TOUCH_MOUSEID);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                pointer.mouseUp(float(e.button.x), float(e.button.y), e.button.which == SDL_TOUCH_MOUSEID);
            break;
        // Finger positions are passed on as fractions of the window, unlike the mouse's window
        // points.
        case SDL_FINGERDOWN:
            pointer.fingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            pointer.fingerMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            pointer.fingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        default:
            break;
    }
}

Window* Window::open(const WindowConfig& config, std::string* error) {
    auto fail = [&](const std::string& why) -> Window* {
        if (error) *error = why;
        return nullptr;
    };
    if (!Runtime::exists()) return fail("the runtime is not running");
    if (openWindow) return fail("a window is open already");

    // Mouse and touch each report once: no synthetic mouse from touch, nor touch from mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Real pixels on Windows too (macOS and Wayland follow SDL_WINDOW_ALLOW_HIGHDPI).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // SDL reads the DPI awareness hint when video starts, so the hints have to be set before this
    // call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());

    // From here the State's destructor balances the video init, so the failure returns below need
    // no cleanup of their own.
    auto s = std::make_unique<State>();
    s->config = config;
    // The lower bound also keeps fitToDisplay() from dividing by zero.
    int width = std::max(16, config.width), height = std::max(16, config.height);
    fitToDisplay(width, height);
    std::string why;
    if (!createContext(config, width, height, s->ctx, why)) return fail("no OpenGL 3.3 window: " + why);

    if (!s->renderer.init(s->ctx.isGles ? gl::ShaderDialect::GlslEs300 : gl::ShaderDialect::Glsl330, &why))
        return fail("the renderer cannot start: " + why);

    // The result is not checked: a missing font does not stop the window from opening, and text
    // layout then yields empty blocks.
    s->font.loadForWindow(config.fontPath,
                          "No DejaVu Sans font found (install fonts-dejavu-core); text is not drawn");

    if (auto haptic = SdlHapticDevice::openFirst()) {
        Haptics::setDevice(std::move(haptic));
        // Makes the State's destructor remove the device only if this window installed one.
        s->isHapticInstalled = true;
    }

    s->updateSize();
    s->updateDpi();
    s->syncSwapInterval();

    Window& w = Runtime::get().module<Window>();
    w.st = std::move(s);
    openWindow = &w;
    Log::info("Window open: " + std::to_string(w.drawableWidth()) + "x" + std::to_string(w.drawableHeight()) +
              " pixels, " + w.glDescription());
    return &w;
}

Window* Window::current() {
    return openWindow;
}

Window::Window() = default;

// Only the pointer is cleared here; the State goes afterwards, with the members.
Window::~Window() {
    if (openWindow == this) openWindow = nullptr;
}

// Only queues the shot: the returned path has no file until a later render() draws and writes it.
// A relative "a.png" with the folder "shots" becomes "shots/a.png", while an absolute path is used
// as given.
std::filesystem::path Window::requestScreenshot(std::filesystem::path path) {
    if (!st) return {};
    if (path.empty()) {
        path = Screenshot::nextFreeName(st->config.screenshotDir, st->shotCounter);
    } else if (path.is_relative() && !st->config.screenshotDir.empty()) {
        path = st->config.screenshotDir / path;
    }
    st->pendingShots.push_back(path);
    return path;
}

const std::vector<std::filesystem::path>& Window::screenshots() const {
    static const std::vector<std::filesystem::path> none;
    return st ? st->writtenShots : none;
}

int Window::drawableWidth() const {
    return st ? st->drawableWidth : 0;
}
int Window::drawableHeight() const {
    return st ? st->drawableHeight : 0;
}
float Window::pixelRatio() const {
    return st ? float(st->drawableWidth) / float(st->windowWidth) : 1.f;
}

void Window::setSize(int width, int height) {
    if (!st) return;
    SDL_SetWindowSize(st->ctx.window, std::max(1, width), std::max(1, height));
    // Reads the size back at once, as the system may grant a different one from that requested.
    st->updateSize();
}

bool Window::isVsync() const {
    return st && st->isVsync;
}

int Window::msaaSamples() const {
    return st ? st->ctx.samples : 0;
}

std::string Window::glDescription() const {
    if (!st) return {};
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

const gl::RenderStats& Window::renderStats() const {
    static const gl::RenderStats none;
    return st ? st->renderer.stats() : none;
}

const gl::DrawList& Window::lastDrawList() const {
    static const gl::DrawList none;
    return st ? st->list : none;
}

// Draws the caller's list as it is: the builder, lastDrawList() and queued screenshots are left
// alone.
void Window::drawAndPresent(const gl::DrawList& list) {
    if (!st) return;
    st->renderer.draw(list, &st->font);
    SDL_GL_SwapWindow(st->ctx.window);
}

void Window::pollEvents() {
    if (!st) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) st->handle(e);
    // handle() has no case for resize events; this refresh after the queue is drained picks up
    // their effect.
    st->updateSize();
}

void Window::render() {
    if (!st) return;
    State& s = *st;
    s.syncSwapInterval();
    if (s.isMinimized) {
        // Nothing is shown: do not spin.
        SDL_Delay(10);
        // Queued screenshots wait until the window is shown again.
        return;
    }
    s.builder.build(s.list, s.drawableWidth, s.drawableHeight);
    s.renderer.draw(s.list, &s.font);
    // Must come between the draw and the swap, because GL does not guarantee the back buffer's
    // contents after a swap.
    s.writeShots();
    SDL_GL_SwapWindow(s.ctx.window);
}

}  // namespace engine::sdl
