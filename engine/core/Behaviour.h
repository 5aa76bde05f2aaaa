// Behaviour: a component that can be switched on and off and receives the frame hooks.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {

struct Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o);
    ~Behaviour() override;

    bool enabled() const { return isEnabled; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the coroutine up to its first wait, then from the frame loop. Refused (with an
    // error line) when the game object is inactive.
    CoroutineHandle startCoroutine(Coroutine routine);
    void stopCoroutine(CoroutineHandle handle);
    void stopAllCoroutines();

    bool hasStarted() const { return started; }
    Behaviour* asBehaviour() override { return this; }

protected:
    // Engine components that need none of the per-frame hooks set this to false in
    // their constructor, so the frame loop does not visit them.
    bool ticks = true;

    // The base hooks note that they ran: a behaviour that does not override one leaves the
    // frame loop's list for it after its first call.
    virtual void start() {}
    virtual void fixedUpdate() { unusedHooks |= kFixedUpdateHook; }
    virtual void update() { unusedHooks |= kUpdateHook; }
    virtual void lateUpdate() { unusedHooks |= kLateUpdateHook; }
    virtual void onCollisionEnter(const Collision&) {}

    bool isSwitchedOn() const override { return isEnabled; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class CollisionDispatch;
    static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;

    bool isEnabled = true;
    bool started = false;
    // In the frame loop's lists: started, and enabled on an active object.
    bool isTicking = false;
    uint8_t unusedHooks = 0;
    // Place in the frame loop's order (the order behaviours were added in); 0: never ticks.
    uint64_t tickOrder = 0;
    // Place in the start queue, -1 when not waiting to start.
    int32_t startIndex = -1;
};

// CRTP base that gives a component its copy for instantiate():
//   class Card : public engine::Cloneable<Card> { ... };
//   class ArmyControllerDirect : public engine::Cloneable<ArmyControllerDirect, ArmyController> { ... };
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
