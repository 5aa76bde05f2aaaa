/*
 * Gives each object an id and a reference anchor, and handles destruction requests and deep
 * copies. A copy is cloned without hooks, has its references remapped, is placed in the tree and
 * only then activated, so its hooks see a finished hierarchy.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
uint64_t nextObjectId = 1;
}

// The count of 1 is the object's own share; with two Refs it is 3, and the anchor outlives the
// object until both are gone.
Object::Object() : anchor(new detail::RefAnchor{this, 1}), id(nextObjectId++) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    anchor->object = nullptr;
    detail::release(anchor);
}

void Object::detachRefs() {
    anchor->object = nullptr;
    detail::release(anchor);
    // A fresh empty anchor makes later Refs null and leaves the destructor one to release.
    anchor = new detail::RefAnchor{nullptr, 1};
}

void Object::destroy(Object* obj) {
    if (!obj || obj->destroying) return;
    obj->destroying = true;
    Runtime::get().queueDestroy(obj);
}

void Object::destroyImmediate(Object* obj) {
    if (!obj) return;
    obj->destroying = true;
    Runtime::get().destroyNow(obj);
}

GameObject* Object::instantiate(const GameObject* original, Transform* parent) {
    RefRemap map;
    return instantiateMapped(original, parent, map);
}

GameObject* Object::instantiateMapped(const GameObject* original, Transform* parent, RefRemap& map) {
    if (!original) return nullptr;
    std::unique_ptr<GameObject> copy = GameObject::cloneTree(original, map);
    // Inactive objects are included because the whole copy is still inactive here.
    copy->visitHierarchy(true, [&](const GameObject* go) {
        for (const auto& c : go->components()) c->remapRefs(map);
        return true;
    });
    Transform* t = copy->transform();
    if (!parent) {
        // A root copy starts where the original stands in the world.
        t->localPos = original->transform()->position();
        t->localRot = original->transform()->rotation();
    }
    t->markDirty();
    GameObject* raw = copy.get();
    if (parent) {
        parent->adoptChild(std::move(copy));
    } else {
        Runtime::get().scenes().creationTarget()->addRoot(std::move(copy));
    }
    raw->attachedToHierarchy();
    return raw;
}

}  // namespace engine
