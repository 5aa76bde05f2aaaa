#include "game/common/SceneObjectHelper.h"

#include <type_traits>

namespace game {

engine::GameObject* SceneObjectHelper::getChildByName(const engine::GameObject* obj, std::string_view name) { (void)obj; (void)name; return {}; }

engine::GameObject* SceneObjectHelper::getSceneObjectByName(std::string_view name) { (void)name; return {}; }

void SceneObjectHelper::SetLayerRecursively(engine::GameObject* obj, int layer) { (void)obj; (void)layer; }

engine::Bounds SceneObjectHelper::getWorldBounds(const engine::GameObject* obj) { (void)obj; return {}; }

}  // namespace game
