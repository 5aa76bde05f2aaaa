// Screen: the size of the drawable surface in pixels and its dots per inch. Headless runs
// default to a 1080x1920 phone at 440 dpi; the window sets its drawable size here.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // 0 when unknown.
    static float dpi();
    static void setResolution(int width, int height);
    static void setDpi(float dpi);
};

}  // namespace engine
