/*
 * Builds, copies, activates and takes apart the nodes of the scene tree. A new object is put
 * together while isLive() is still false, so attaching its components runs no hooks. Once it sits
 * under a parent or scene root, attachedToHierarchy() gives the subtree its scene, then
 * propagateActive() updates the active flags and runs the hooks that follow. Hooks can call back
 * into this code, so the loops that run them go by index and read the state again, and nested
 * activations share activationChanges as a stack.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// The objects whose state changed, for every propagateActive() on the stack: hooks may
// (de)activate more objects, whose changes go on top and are taken off before returning.
std::vector<Ref<GameObject>> activationChanges;
}  // namespace

GameObject::GameObject(std::string name) : objectName(std::move(name)) {}

GameObject::~GameObject() {
    // Children go first (they live in the transform); then the components.
    if (ownTransform) ownTransform->children.clear();
    // The Transform is one of these components, so ownTransform dangles from here on; its children
    // had to be cleared before this.
    componentList.clear();
}

GameObject* GameObject::create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    go->attachComponent(std::make_unique<Transform>());
    GameObject* raw = go.get();
    if (parent) {
        parent->adoptChild(std::move(go));
    } else {
        Runtime::get().scenes().creationTarget()->addRoot(std::move(go));
    }
    raw->attachedToHierarchy();
    return raw;
}

// The copy keeps isHierarchyActive false and has no scene, so no awake or enable hooks run here.
// One map is filled across the whole recursion, which lets references between any two objects of
// the tree be remapped afterwards.
std::unique_ptr<GameObject> GameObject::cloneTree(const GameObject* original, RefRemap& map) {
    std::unique_ptr<GameObject> copy(new GameObject(original->objectName));
    copy->objectTag = original->objectTag;
    copy->objectLayer = original->objectLayer;
    copy->isSelfActive = original->isSelfActive;
    map.add(original, copy.get());
    for (const auto& c : original->componentList) {
        std::unique_ptr<Component> cc = c->clone();
        map.add(c.get(), cc.get());
        copy->attachComponent(std::move(cc));
    }
    for (const auto& child : original->ownTransform->children) {
        copy->ownTransform->adoptChild(cloneTree(child.get(), map));
    }
    return copy;
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner = this;
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        if (ownTransform) {
            Log::error("A game object can have only one Transform");
            return;
        }
        ownTransform = t;
    }
    componentList.push_back(std::move(c));
    ++structureCount;
    // Registration happens even for an object that is not live, unlike the activation below.
    if (auto* b = raw->asBehaviour()) Runtime::get().registerBehaviour(b);
    if (isLive() && isHierarchyActive) activateComponent(componentList.size() - 1);
}

void GameObject::removeComponent(Component* c) {
    for (auto it = componentList.begin(); it != componentList.end(); ++it) {
        if (it->get() == c) {
            // Moving the component out first delays its destructor until the return, when the list
            // and structureCount are already consistent.
            std::unique_ptr<Component> holder = std::move(*it);
            componentList.erase(it);
            ++structureCount;
            return;
        }
    }
}

bool GameObject::isLive() const {
    return sceneData && sceneData->live;
}

Scene GameObject::scene() const {
    return Scene(sceneData ? sceneData->handle : 0);
}

void GameObject::setLayer(int layer) {
    if (layer == objectLayer) return;
    objectLayer = layer;
    for (size_t i = 0; i < componentList.size(); ++i) componentList[i]->onLayerChanged();
}

// Only the object's own flag changes here. Under an inactive parent, setActive(true) gives a
// target of false && true = false, equal to the current state, so no hooks run until the parent is
// activated.
void GameObject::setActive(bool value) {
    if (isSelfActive == value) return;
    isSelfActive = value;
    Transform* p = ownTransform->parent();
    propagateActive(p ? p->gameObject()->isHierarchyActive : true);
}

void GameObject::attachedToHierarchy() {
    Transform* p = ownTransform->parent();
    // The scene must be set before the activation below, which runs hooks only if isLive() finds a
    // live scene. A root spreads the scene it already holds.
    setSceneRecursive(p ? p->gameObject()->sceneData : sceneData);
    propagateActive(p ? p->gameObject()->isHierarchyActive : true);
}

void GameObject::setSceneRecursive(detail::SceneData* s) {
    sceneData = s;
    for (auto& child : ownTransform->children) child->setSceneRecursive(s);
}

// Two phases, as in mature engines: first the whole subtree takes its new state, then the
// hooks run in hierarchy order, so a parent's awake() already sees its children active.
void GameObject::propagateActive(bool parentHierarchyActive) {
    bool target = parentHierarchyActive && isSelfActive;
    // An object without children needs no change list, so the common small case skips the shared
    // vector.
    if (ownTransform->children.empty()) {
        if (target == isHierarchyActive) return;
        isHierarchyActive = target;
        if (isLive()) target ? activateComponents() : deactivateComponents();
        return;
    }
    std::vector<Ref<GameObject>>& changed = activationChanges;
    // Everything below base belongs to outer calls. If an outer call listed three objects (base 0,
    // end 3), a call nested in one of its hooks starts at base 3 and cuts the list back to three
    // entries before returning.
    const size_t base = changed.size();
    struct Walk {
        static void run(GameObject* go, bool parentActive, std::vector<Ref<GameObject>>& out) {
            bool t = parentActive && go->isSelfActive;
            if (t != go->isHierarchyActive) {
                go->isHierarchyActive = t;
                out.emplace_back(go);
            }
            for (auto& child : go->ownTransform->children) run(child.get(), t, out);
        }
    };
    struct Pop {
        std::vector<Ref<GameObject>>& list;
        size_t base;
        ~Pop() { list.erase(list.begin() + std::ptrdiff_t(base), list.end()); }
    } pop{changed, base};
    Walk::run(this, parentHierarchyActive, changed);
    // By index: nested calls may grow the list.
    const size_t end = changed.size();
    for (size_t i = base; i < end; ++i) {
        // An earlier hook may have destroyed this object, in which case the Ref yields null.
        GameObject* go = changed[i].get();
        if (!go || !go->isLive()) continue;
        // The current flag decides, not the one recorded by the walk, because a hook may have
        // switched the object again since.
        if (go->isHierarchyActive) {
            go->activateComponents();
        } else {
            go->deactivateComponents();
        }
    }
}

void GameObject::activateComponent(size_t i) {
    Component* c = componentList[i].get();
    if (c->destroyHooksRun) return;
    if (!c->awakened) {
        // Set before the call, so that an activation nested inside awake() does not run awake() a
        // second time.
        c->awakened = true;
        c->awake();
        // awake() may have deactivated the object; enabling then waits for the next activation,
        // which skips awake().
        if (!isHierarchyActive) return;
    }
    // awake() may have removed or destroyed this very component.
    if (i < componentList.size() && componentList[i].get() == c && !c->destroyHooksRun && c->isSwitchedOn() &&
        !c->enableCalled)
        c->runEnable();
}

void GameObject::activateComponents() {
    for (size_t i = 0; i < componentList.size(); ++i) {
        // A hook that deactivates the object ends the pass, so the remaining components are not
        // enabled on an inactive object.
        if (!isHierarchyActive) return;
        activateComponent(i);
    }
}

void GameObject::deactivateComponents() {
    for (size_t i = 0; i < componentList.size(); ++i) {
        if (isHierarchyActive) return;
        Component* c = componentList[i].get();
        if (auto* b = c->asBehaviour()) b->stopAllCoroutines();
        c->runDisable();
    }
}

void GameObject::activateLiveRecursive() {
    // A child is active only if its parent is, so nothing below an inactive object can need hooks.
    if (!isHierarchyActive) return;
    activateComponents();
    for (size_t i = 0; i < ownTransform->children.size(); ++i) {
        ownTransform->children[i]->activateLiveRecursive();
    }
}

void GameObject::runDestroyHooks() {
    destroying = true;
    for (size_t i = 0; i < ownTransform->children.size(); ++i) {
        ownTransform->children[i]->runDestroyHooks();
    }
    for (size_t i = 0; i < componentList.size(); ++i) {
        Component* c = componentList[i].get();
        // With the flag set, a destroy() call on this component from inside its own hooks returns
        // early instead of queueing it.
        c->destroying = true;
        c->runDestroyHooks();
    }
}

std::vector<GameObject*> GameObject::allLiveRoots() {
    std::vector<GameObject*> out;
    auto& st = Runtime::get().scenes();
    auto addScene = [&](detail::SceneData* s) {
        if (!s) return;
        for (auto& r : s->roots) out.push_back(r.get());
    };
    for (auto* s : st.loadedOrder) addScene(s);
    addScene(st.persistent);
    return out;
}

GameObject* GameObject::find(std::string_view name) {
    GameObject* found = nullptr;
    for (GameObject* root : allLiveRoots()) {
        root->visitHierarchy(false, [&](const GameObject* go) {
            if (go->objectName == name) found = const_cast<GameObject*>(go);
            // Returning false stops the walk, so the first match in depth-first order wins.
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

namespace detail {
void ObjectAccess::activateLiveRecursive(GameObject* go) {
    go->activateLiveRecursive();
}
bool ObjectAccess::isLive(const GameObject* go) {
    return go->isLive();
}
SceneData* ObjectAccess::sceneOf(const GameObject* go) {
    return go->sceneData;
}
void ObjectAccess::setScene(GameObject* go, SceneData* s) {
    go->setSceneRecursive(s);
}
}  // namespace detail

}  // namespace engine
