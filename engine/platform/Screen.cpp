/*
 * Holds the surface size and density in shared variables that the setters keep in range.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int screenW = 1080;
int screenH = 1920;
float screenDpi = 440.f;
}  // namespace

int Screen::width() {
    return screenW;
}
int Screen::height() {
    return screenH;
}
float Screen::dpi() {
    return screenDpi;
}
void Screen::setResolution(int width, int height) {
    // 0x0 is stored as 1x1, so dividing by either is defined.
    screenW = std::max(1, width);
    screenH = std::max(1, height);
}
void Screen::setDpi(float dpi) {
    screenDpi = std::max(0.f, dpi);
}

}  // namespace engine
