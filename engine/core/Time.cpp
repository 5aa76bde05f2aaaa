/*
 * Answers time queries from the clock held by the runtime, storing nothing itself. Each getter
 * fetches that clock anew and returns a fixed fallback when no runtime exists, while the setters
 * then do nothing. Inside the fixed step, time() and deltaTime() switch to the fixed values.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
const Runtime::Clock* clock() {
    return Runtime::exists() ? &Runtime::get().clock() : nullptr;
}
}  // namespace

float Time::time() {
    auto* c = clock();
    if (!c) return 0.f;
    return float(c->inFixedStep ? c->fixedTime : c->time);
}
float Time::deltaTime() {
    auto* c = clock();
    if (!c) return 0.f;
    return c->inFixedStep ? c->fixedDeltaTime : c->deltaTime;
}
float Time::unscaledTime() {
    return clock() ? float(clock()->unscaledTime) : 0.f;
}
float Time::unscaledDeltaTime() {
    return clock() ? clock()->unscaledDeltaTime : 0.f;
}
float Time::realtimeSinceStartup() {
    return clock() ? float(clock()->realtime) : 0.f;
}
float Time::fixedDeltaTime() {
    return clock() ? clock()->fixedDeltaTime : 0.02f;
}
void Time::setFixedDeltaTime(float seconds) {
    // A zero or negative step is ignored, leaving the old one.
    if (Runtime::exists() && seconds > 0.f) Runtime::get().clock().fixedDeltaTime = seconds;
}
float Time::timeScale() {
    return clock() ? clock()->timeScale : 1.f;
}
void Time::setTimeScale(float scale) {
    // Negative scales are stored as 0.
    if (Runtime::exists()) Runtime::get().clock().timeScale = scale < 0.f ? 0.f : scale;
}
int64_t Time::frameCount() {
    return clock() ? clock()->frameCount : 0;
}
bool Time::inFixedTimeStep() {
    return clock() && clock()->inFixedStep;
}

}  // namespace engine
