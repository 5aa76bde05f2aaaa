/*
 * Builds primitive-mesh objects and sets up cameras for narrow screens; a material from
 * MaterialPalette can be passed to many meshObject calls, which then share it.
 */
#include "game/content/SceneParts.h"

#include "game/ui/NarrowScreenCameraFOVController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game::scene_parts {

std::shared_ptr<engine::Material> MaterialPalette::get(engine::Color c, engine::MaterialKind kind) {
    // Rounds to the nearest of 256 steps, so 0.5 and 0.501 both give 128 and reach the same cache
    // entry.
    auto channel = [](float v) { return int(v * 255.f + 0.5f); };
    auto key = std::make_tuple(int(kind), channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // The first colour asked for under a key is the one kept, and changing this material later
    // affects every object that shares it.
    auto m = engine::Material::create(kind, c);
    cache.emplace(key, m);
    return m;
}

engine::GameObject* meshObject(const std::string& name, engine::Transform* parent, engine::PrimitiveType mesh,
                               std::shared_ptr<engine::Material> material, engine::Vec3 position,
                               engine::Vec3 scale, engine::Vec3 rotation) {
    engine::GameObject* go = engine::GameObject::create(name, parent);
    go->transform()->setLocalPosition(position);
    go->transform()->setLocalEulerAngles(rotation);
    go->transform()->setLocalScale(scale);
    go->addComponent<engine::MeshRenderer>(engine::Mesh::primitive(mesh), std::move(material));
    return go;
}

void fitNarrowScreens(engine::GameObject* cameraObject, float minRatio, float ratioPerDegree) {
    // Only hands over the two settings; the field of view itself is left to the controller.
    auto* fit = cameraObject->addComponent<NarrowScreenCameraFOVController>();
    fit->minScreenRatio = minRatio;
    fit->FOV1GradDRatio = ratioPerDegree;
}

}  // namespace game::scene_parts
