/*
 * Static front for application-wide settings that forwards to the runtime or the browser; without
 * a runtime, the setter and quit() do nothing and the frame rate reads -1.
 */
#include "engine/platform/Application.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Browser.h"

namespace engine {

int Application::targetFrameRate() {
    return Runtime::exists() ? Runtime::get().targetFrameRate() : -1;
}

void Application::setTargetFrameRate(int fps) {
    if (Runtime::exists()) Runtime::get().setTargetFrameRate(fps);
}

bool Application::openURL(std::string_view url) {
    return Browser::open(url);
}

void Application::quit() {
    if (Runtime::exists()) Runtime::get().requestQuit();
}

const std::string& Application::version() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::string v = "8.8.1";
    return v;
}

}  // namespace engine
