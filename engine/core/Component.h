// Component: a piece of behaviour or data attached to a game object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Behaviour;

class Component : public Object {
public:
    Component() = default;
    // A copy is detached: it belongs to no game object until attached.
    Component(const Component& o) : Object(o) {}
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;

    // The deep copy used by instantiate(); see Cloneable.
    virtual std::unique_ptr<Component> clone() const = 0;

    bool isAwakened() const { return awakened; }
    // This component as a Behaviour, or null.
    virtual Behaviour* asBehaviour() { return nullptr; }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Points references into a fresh copy of the hierarchy; see RefRemap.
    virtual void remapRefs(RefRemap&) {}
    // The owning object's layer changed.
    virtual void onLayerChanged() {}
    // Transform::setParent() moved the owning object under another parent.
    virtual void onTransformParentChanged(bool /*worldPositionStays*/) {}
    // Whether onEnable()/onDisable() apply: behaviours can be switched off.
    virtual bool isSwitchedOn() const { return true; }

private:
    friend class Object;
    friend class GameObject;
    friend class Behaviour;
    friend class Runtime;
    friend class Transform;
    // The lifecycle steps, shared by activation, enabling and destruction.
    void runEnable();
    // onDisable() if onEnable() ran.
    void runDisable();
    // Once: stops the coroutines, disables, then onDestroy() if awake() ran.
    void runDestroyHooks();
    GameObject* owner = nullptr;
    bool awakened = false;
    bool enableCalled = false;
    bool destroyHooksRun = false;
};

}  // namespace engine
