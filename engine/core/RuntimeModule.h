// RuntimeModule: an engine system that the frame loop calls at fixed points
// (physics, tweens, rendering). Modules are created on first use through
// Runtime::module<T>() and live as long as the runtime.
#pragma once

namespace engine {

class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;

    // Frame step 1, before input is latched: the window pumps its events here.
    virtual void pollEvents() {}
    // Frame step 3, once per fixed step after fixedUpdate().
    virtual void fixedStep(float /*dt*/) {}
    // Frame step 6.
    virtual void animate(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // Frame step 9.
    virtual void render() {}
    // After the frame's deferred destroys.
    virtual void endFrame() {}
    // Before the runtime tears the scenes down.
    virtual void beforeShutdown() {}
};

}  // namespace engine
