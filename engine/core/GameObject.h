// GameObject: a named node of a scene with a Transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Transform;
class Behaviour;

namespace detail {
struct SceneData;
struct ObjectAccess;
}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an active object at the root of the scene being built (or the active
    // scene), or under `parent`.
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void setName(std::string value) { objectName = std::move(value); }
    const std::string& tag() const { return objectTag; }
    void setTag(std::string value) { objectTag = std::move(value); }
    bool compareTag(std::string_view t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void setLayer(int layer);

    bool activeSelf() const { return isSelfActive; }
    bool activeInHierarchy() const { return isHierarchyActive; }
    void setActive(bool value);

    Transform* transform() const { return ownTransform; }
    Scene scene() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : componentList)
            if (auto* t = ComponentCast<T>::from(c.get())) return t;
        return nullptr;
    }
    // The T this object has, else a new one.
    template <class T>
    T* getOrAddComponent() {
        T* t = getComponent<T>();
        return t ? t : addComponent<T>();
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : componentList)
            if (auto* t = ComponentCast<T>::from(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitHierarchy(includeInactive, [&](const GameObject* go) {
            found = go->getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachComponentInChildren<T>(includeInactive, [&](T* t) { out.push_back(t); });
        return out;
    }
    // The components getComponentsInChildren() would list, in its order, without a list.
    // `f` must not change the hierarchy.
    template <class T, class F>
    void forEachComponentInChildren(bool includeInactive, F&& f) const {
        visitHierarchy(includeInactive, [&](const GameObject* go) {
            for (const auto& c : go->componentList)
                if (auto* t = ComponentCast<T>::from(c.get())) f(t);
            return true;
        });
    }
    // This object, then its parents.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    // The first active object of the loaded scenes with exactly this name.
    static GameObject* find(std::string_view name);
    // Components of a type over the loaded scenes, in scene and hierarchy order.
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : allLiveRoots()) {
            if (!includeInactive && !root->activeSelf()) continue;
            auto part = root->getComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    template <class T>
    static T* findObjectOfType(bool includeInactive = false) {
        for (GameObject* root : allLiveRoots()) {
            if (!includeInactive && !root->activeSelf()) continue;
            if (T* t = root->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Increases whenever a component is added or removed or an object changes parents, anywhere:
    // lists of components gathered from a hierarchy stay valid while it stays the same.
    static uint64_t structureVersion() { return structureCount; }

    // Whether this object's scene runs hooks (false while a scene is being built and for
    // templates held by the asset library).
    bool isLive() const;

private:
    friend class Object;
    friend class Transform;
    friend class SceneManager;
    friend class Runtime;
    friend class Behaviour;
    friend struct detail::SceneData;
    friend struct detail::ObjectAccess;

    explicit GameObject(std::string name);

    void attachComponent(std::unique_ptr<Component> c);
    // Deep copy without hooks, outside any scene; fills `map`.
    static std::unique_ptr<GameObject> cloneTree(const GameObject* original, RefRemap& map);
    // After this object was put under a parent or a scene root: takes that scene and
    // runs the activation hooks that now apply.
    void attachedToHierarchy();
    // Runs awake/onEnable for every active object below that has not had them yet.
    void activateLiveRecursive();
    // Recomputes activeInHierarchy below this object, running the hooks that change.
    void propagateActive(bool parentHierarchyActive);
    // awake() and onEnable() of component i, as activation runs them.
    void activateComponent(size_t i);
    void activateComponents();
    void deactivateComponents();
    void setSceneRecursive(detail::SceneData* s);
    // Runs onDisable/onDestroy on the subtree, children first, and cuts all Refs.
    void runDestroyHooks();
    // Detaches the (already hooked) component and frees it.
    void removeComponent(Component* c);

    template <class F>
    void visitHierarchy(bool includeInactive, F&& f) const;
    template <class F>
    bool visitImpl(bool includeInactive, F& f) const;

    static std::vector<GameObject*> allLiveRoots();

    static inline uint64_t structureCount = 0;

    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool isSelfActive = true;
    bool isHierarchyActive = false;
    Transform* ownTransform = nullptr;
    detail::SceneData* sceneData = nullptr;
    std::vector<std::unique_ptr<Component>> componentList;
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class F>
void GameObject::visitHierarchy(bool includeInactive, F&& f) const {
    if (!includeInactive && !isHierarchyActive) return;
    visitImpl(includeInactive, f);
}

template <class F>
bool GameObject::visitImpl(bool includeInactive, F& f) const {
    if (!f(this)) return false;
    for (int i = 0; i < ownTransform->childCount(); ++i) {
        const GameObject* child = ownTransform->child(i)->gameObject();
        if (!includeInactive && !child->isSelfActive) continue;
        if (!child->visitImpl(includeInactive, f)) return false;
    }
    return true;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (Transform* t = ownTransform; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner ? owner->getComponent<T>() : nullptr;
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return owner ? owner->getComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
    return owner ? owner->getComponentInParent<T>(includeInactive) : nullptr;
}

template <class T>
T* Object::instantiate(const T* component, Transform* parent) requires(!std::is_same_v<T, GameObject>) {
    if (!component || !component->gameObject()) return nullptr;
    RefRemap map;
    instantiateMapped(component->gameObject(), parent, map);
    return static_cast<T*>(map.lookup(component));
}

}  // namespace engine
