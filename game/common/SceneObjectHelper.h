// Name lookups of scene objects, exactly as the game's scenes are built around them:
// direct children in child order, roots of the active scene only, exact comparison.
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace game {

class SceneObjectHelper {
public:
    // The first direct child of `obj` whose name equals `name`; grandchildren are not searched.
    static engine::GameObject* getChildByName(const engine::GameObject* obj, std::string_view name);
    // The first direct child with the name, then its component T; later children of the
    // same name are not tried.
    template <class T>
    static T* getChildComponentByName(const engine::GameObject* obj, std::string_view name) {
        engine::GameObject* child = getChildByName(obj, name);
        return child ? child->getComponent<T>() : nullptr;
    }
    // The first root object of the active scene with exactly this name.
    static engine::GameObject* getSceneObjectByName(std::string_view name);
    // Sets the layer of `obj` and of every descendant, depth first.
    static void SetLayerRecursively(engine::GameObject* obj, int layer);
    // World box around every enabled renderer on `obj` and below; size 0 at the origin if none.
    static engine::Bounds getWorldBounds(const engine::GameObject* obj);
};

}  // namespace game
