// Window: the browser page's canvas with its WebGL 2 context, installed as a RuntimeModule of
// the running Runtime. The browser delivers mouse and touch events between frames; they wait
// in a queue and reach Input through the same pointer routing as the desktop's in frame step 1,
// where Screen also gets the canvas's drawable size (its CSS size times devicePixelRatio, or a
// fixed size that the page scales to fit) and dpi. Frame step 9 draws the scene and the overlay
// UI; the browser shows the canvas when the animation frame returns. Where the browser can
// vibrate, Haptics gets the phone's vibrator.
//
//   engine::Runtime::boot(config);
//   std::string why;
//   if (!engine::web::Window::open({}, &why)) showTheReason(why);   // no WebGL 2
//   engine::web::Page::runMainLoop([&] { runtime.frame(); return true; });
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/gl/DrawList.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/core/RuntimeModule.h"

namespace engine::web {

struct WindowConfig {
    // The canvas element, as a CSS selector.
    std::string canvas = "#canvas";
    // A drawable size in pixels kept whatever the canvas's size on the page (the browser scales
    // the picture); 0 follows the canvas's CSS size times devicePixelRatio.
    int fixedWidth = 0;
    int fixedHeight = 0;
    // The TrueType font of all text; empty: DejaVu Sans packaged with the page.
    std::filesystem::path fontPath;
    bool isAntialiased = true;
};

class Window : public RuntimeModule {
public:
    // Creates the WebGL 2 context on the canvas and installs the window into the running
    // Runtime. Null, with the reason in `error`, when there is no runtime or no WebGL 2.
    static Window* open(const WindowConfig& config, std::string* error = nullptr);
    // The open window, or null.
    static Window* current();

    Window();
    ~Window() override;

    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per CSS pixel of the canvas.
    float pixelRatio() const;
    // The WebGL renderer and version strings, for logs and reports.
    std::string glDescription() const;
    // While false, frame step 9 draws nothing (a batch of simulated frames draws only its last).
    void setDrawing(bool isOn);
    bool isDrawing() const;
    // The page is hidden (another tab, a locked phone): nothing is drawn.
    bool isPageHidden() const;
    // Of the last frame drawn.
    const gl::RenderStats& renderStats() const;
    // Waits until the browser's GL has drawn everything asked so far (benchmarks).
    void finish();

    void pollEvents() override;
    void render() override;

private:
    struct State;
    std::unique_ptr<State> st;
};

}  // namespace engine::web
