/*
 * Runs the enable, disable and destroy hooks of a component, using flags to keep onEnable() and
 * onDisable() paired and destruction single.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string none;
    return owner ? owner->name() : none;
}

void Component::runEnable() {
    // Set before the hooks, so a setEnabled(false) made inside onEnable() still gets through
    // runDisable().
    enableCalled = true;
    Runtime::get().onComponentEnabled(this);
    onEnable();
}

void Component::runDisable() {
    if (!enableCalled) return;
    enableCalled = false;
    Runtime::get().onComponentDisabled(this);
    onDisable();
}

void Component::runDestroyHooks() {
    if (destroyHooksRun) return;
    // From here on setEnabled() runs no hooks and startCoroutine() refuses.
    destroyHooksRun = true;
    if (auto* b = asBehaviour()) b->stopAllCoroutines();
    runDisable();
    if (awakened) onDestroy();
}

}  // namespace engine
