// SceneParts: the 3D building block the content code assembles its scenery, tables and soldiers
// from; UiParts is its sibling for canvases.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::scene_parts {

// One shared material per kind and colour (colours told apart to 8 bits a channel).
class MaterialPalette {
public:
    std::shared_ptr<engine::Material> get(engine::Color c,
                                          engine::MaterialKind kind = engine::MaterialKind::Lit);

private:
    std::map<std::tuple<int, int, int, int, int>, std::shared_ptr<engine::Material>> cache;
};

// A child of `parent` showing a primitive with a shared material, placed in local space
// (rotation as Euler angles in degrees).
engine::GameObject* meshObject(const std::string& name, engine::Transform* parent, engine::PrimitiveType mesh,
                               std::shared_ptr<engine::Material> material, engine::Vec3 position,
                               engine::Vec3 scale, engine::Vec3 rotation = engine::Vec3(0.f));

// Widens the camera on `cameraObject` on screens taller than `minRatio` (height / width), a
// degree per `ratioPerDegree`, so that what it frames on a 9:16 screen stays in view.
void fitNarrowScreens(engine::GameObject* cameraObject, float minRatio, float ratioPerDegree);

}  // namespace game::scene_parts
