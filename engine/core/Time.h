// Time: the clock of the frame loop. Headless runs advance a fixed 1/60 s per frame;
// window runs follow the wall clock with the frame delta capped at 0.1 s.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled game time at the start of this frame (the fixed time inside fixedUpdate).
    static float time();
    // Scaled seconds of this frame; inside fixedUpdate the fixed step.
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    // Seconds since the runtime booted (simulated in headless runs).
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();
    // True while the frame loop runs fixedUpdate() and the physics step.
    static bool inFixedTimeStep();
};

}  // namespace engine
