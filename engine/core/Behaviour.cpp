/*
 * Switches a component on and off and ties its coroutines to its lifetime. State changes run
 * through Component's runEnable() and runDisable(), while coroutines go to the Runtime's scheduler
 * under this object's address. The destructor therefore withdraws that address while a Runtime
 * still exists.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::Behaviour(const Behaviour& o)
    : Component(o), ticks(o.ticks), isEnabled(o.isEnabled), unusedHooks(o.unusedHooks) {}

Behaviour::~Behaviour() {
    if (Runtime::exists()) {
        Runtime::get().coroutines().stopAll(this);
        Runtime::get().unregisterBehaviour(this);
    }
}

void Behaviour::setEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    GameObject* go = gameObject();
    // On an inactive or not yet awakened object the new flag is just stored and no hook runs here.
    if (!go || !go->isLive() || !go->activeInHierarchy() || !isAwakened() || destroyHooksRun) return;
    if (value && !enableCalled) {
        runEnable();
    } else if (!value) {
        runDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    GameObject* go = gameObject();
    return isEnabled && go && go->activeInHierarchy();
}

CoroutineHandle Behaviour::startCoroutine(Coroutine routine) {
    GameObject* go = gameObject();
    // A disabled behaviour on an active object passes this test. A refused routine is destroyed
    // unrun with the parameter.
    if (!go || !go->activeInHierarchy() || destroyHooksRun) {
        Log::error("Coroutine couldn't be started because the game object '" +
                   (go ? go->name() : std::string()) + "' is inactive!");
        return {};
    }
    return Runtime::get().coroutines().start(this, std::move(routine));
}

void Behaviour::stopCoroutine(CoroutineHandle handle) {
    if (Runtime::exists()) Runtime::get().coroutines().stop(handle);
}

void Behaviour::stopAllCoroutines() {
    if (Runtime::exists()) Runtime::get().coroutines().stopAll(this);
}

}  // namespace engine
