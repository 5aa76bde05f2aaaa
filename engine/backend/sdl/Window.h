// Window: the SDL2 window with its OpenGL context, installed as a RuntimeModule of the
// running Runtime. In frame step 1 it pumps SDL's events into Input (mouse and the first
// touch both drive the primary pointer, in drawable pixels with the origin bottom-left)
// and sets Screen to the drawable size and dpi; closing the window or Esc asks the runtime
// to quit. In frame step 9 it draws the scene and the overlay UI, writes the screenshots
// asked for (and one on F12), and presents the frame.
//
//   engine::Runtime::boot(config);               // config.headless = false: the wall clock
//   std::string why;
//   if (!engine::sdl::Window::open({540, 960, "Tallyfront"}, &why)) fallBackToHeadless(why);
//   while (!runtime.isQuitRequested()) runtime.frame();
//   engine::Runtime::shutdown(true);             // saves the stored settings, closes the window
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/DrawList.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/core/RuntimeModule.h"

namespace engine::sdl {

struct WindowConfig {
    // In window points; a high-DPI screen gives more drawable pixels.
    int width = 540;
    int height = 960;
    std::string title = "Tallyfront";
    // The TrueType font of all text; empty: DejaVu Sans found on the system.
    std::filesystem::path fontPath;
    // Where F12 and requests without a folder write; empty: the working directory.
    std::filesystem::path screenshotDir;
    // Waits for the display's refresh when presenting, where the driver allows it; with
    // Application::targetFrameRate below the refresh rate, for every second (third...) one.
    bool isVsync = true;
    // Multisampled anti-aliasing; 0 turns it off. Falls back to none where refused.
    int msaaSamples = 4;
    // At most this many samples on a software renderer, which pays for each sample on the CPU
    // (4x costs it 40 % of a frame).
    int softwareMsaaSamples = 0;
};

class Window : public RuntimeModule {
public:
    // Opens the window and installs it into the running Runtime. Null, with the reason in
    // `error`, when there is no runtime, no display, or no OpenGL 3.3 (or ES 3.0) context.
    static Window* open(const WindowConfig& config, std::string* error = nullptr);
    // The open window, or null.
    static Window* current();

    Window();
    ~Window() override;

    // Writes the next frame drawn to `path` as PNG; a relative path goes into the screenshot
    // folder, an empty one gets the next free "screenshot-NNNN.png" there. Returns the path.
    std::filesystem::path requestScreenshot(std::filesystem::path path = {});
    // The screenshots written so far, in order.
    const std::vector<std::filesystem::path>& screenshots() const;

    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window point.
    float pixelRatio() const;
    // Resizes the window (in points), as a person dragging its border would.
    void setSize(int width, int height);
    bool isVsync() const;
    // The GL renderer and version strings, for logs and reports.
    std::string glDescription() const;
    // The samples per pixel the window got (0: no multisampling).
    int msaaSamples() const;

    // Of the last frame drawn.
    const gl::RenderStats& renderStats() const;
    const gl::DrawList& lastDrawList() const;
    // Draws a kept frame and presents it, without looking at the scene (the render benchmark's
    // bare loop).
    void drawAndPresent(const gl::DrawList& list);

    void pollEvents() override;
    void render() override;

private:
    struct State;
    std::unique_ptr<State> st;
};

}  // namespace engine::sdl
