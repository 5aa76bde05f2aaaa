/*
 * Sets up a runtime, a temporary screenshot folder and a window for each test, and turns one frame
 * of that window into a decoded image.
 */
#include "tests/engine/backend/WindowFixture.h"

#include <cstdlib>

namespace backendtest {

void WindowFixture::SetUp() {
    rt = std::make_unique<testsupport::TestRuntime>();
    shots = std::make_unique<testsupport::TempDir>();
    engine::sdl::WindowConfig config;
    config.screenshotDir = shots->path();
    std::string why;
    window = display.openWindow(config, &why);
    if (!window) GTEST_SKIP() << "no window can be opened: " << why;
}

void WindowFixture::TearDown() {
    // The window closes with the runtime, before its display goes.
    rt.reset();
}

PngImage WindowFixture::shoot(const std::string& name) {
    // Only queues the shot; the file exists once the next frame has run.
    std::filesystem::path path = window->requestScreenshot(name);
    rt->frames(1);
    return PngImage::load(path);
}

}  // namespace backendtest
