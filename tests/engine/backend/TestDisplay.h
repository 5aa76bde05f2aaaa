// TestDisplay: an X display for the window tests and the render benchmark: the one in
// $DISPLAY when it works, else a private Xvfb started here (on a free display number, with
// Mesa's software renderer) and stopped with the object.
#pragma once

#include <sys/types.h>
#include <string>

#include "engine/backend/sdl/Window.h"

namespace backendtest {

class TestDisplay {
public:
    TestDisplay() = default;
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    // Starts a private Xvfb and points DISPLAY at it; false with the reason.
    bool startPrivate(std::string* why);
    bool isPrivate() const { return pid > 0; }
    // A window on $DISPLAY, else on a private Xvfb; null with every reason it failed.
    engine::sdl::Window* openWindow(const engine::sdl::WindowConfig& config, std::string* why);

private:
    pid_t pid = -1;
};

}  // namespace backendtest
