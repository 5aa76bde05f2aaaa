/*
 * Finds objects by name among direct children or scene roots, and walks whole subtrees to set
 * layers or merge renderer boxes. Lookups return null when nothing matches, and a null parent is
 * accepted, so calls can be chained without checks between them.
 */
#include "game/common/SceneObjectHelper.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace game {

engine::GameObject* SceneObjectHelper::getChildByName(const engine::GameObject* obj, std::string_view name) {
    engine::Transform* child = obj ? obj->transform()->find(name) : nullptr;
    return child ? child->gameObject() : nullptr;
}

engine::GameObject* SceneObjectHelper::getSceneObjectByName(std::string_view name) {
    for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects())
        if (root->name() == name) return root;
    return nullptr;
}

void SceneObjectHelper::SetLayerRecursively(engine::GameObject* obj, int layer) {
    if (!obj) return;
    obj->setLayer(layer);
    engine::Transform* t = obj->transform();
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->child(i)->gameObject(), layer);
}

engine::Bounds SceneObjectHelper::getWorldBounds(const engine::GameObject* obj) {
    engine::Bounds box;
    bool any = false;
    if (!obj) return box;
    // Passing false leaves out renderers on inactive objects; disabled ones are skipped below.
    for (engine::Renderer* r : obj->getComponentsInChildren<engine::Renderer>(false)) {
        if (!r->enabled()) continue;
        if (any) {
            box.encapsulate(r->bounds());
        } else {
            // The first box replaces the default one at the origin. Merging instead would turn a
            // span of 10 to 12 into 0 to 12.
            box = r->bounds();
            any = true;
        }
    }
    return box;
}

}  // namespace game
