#include "tests/engine/backend/WindowFixture.h"

#include <cstdlib>

namespace backendtest {

void WindowFixture::SetUp() {
    rt = std::make_unique<testsupport::TestRuntime>();
    shots = std::make_unique<testsupport::TempDir>();
    engine::sdl_gl::WindowConfig config;
    config.screenshotDir = shots->path();
    std::string why;
    if (std::getenv("DISPLAY")) window = engine::sdl_gl::Window::open(config, &why);
    if (!window) {
        std::string xvfbWhy;
        if (display.startPrivate(&xvfbWhy)) {
            window = engine::sdl_gl::Window::open(config, &why);
        } else {
            why += (why.empty() ? "" : "; ") + xvfbWhy;
        }
    }
    if (!window) GTEST_SKIP() << "no window can be opened: " << why;
}

void WindowFixture::TearDown() {
    // The window closes with the runtime, before its display goes.
    rt.reset();
}

PngImage WindowFixture::shoot(const std::string& name) {
    std::filesystem::path path = window->requestScreenshot(name);
    rt->frames(1);
    return PngImage::load(path);
}

}  // namespace backendtest
