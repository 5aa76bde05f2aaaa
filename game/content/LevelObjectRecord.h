// LevelObjectRecord: one authored level template (scenery, camera settings, theme number).
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

struct LevelObjectRecord {
    std::string name;
    int settingsID = -1;
    bool cameraFollowX = false;
    bool cameraFollowY = false;
    float cameraAddDist = 0.f;
    // The prop the main camera turns to and may follow; "" for none.
    std::string cameraLookAt;
    // Scenery pieces placed around the field.
    struct Prop {
        std::string name;
        engine::PrimitiveType primitive = engine::PrimitiveType::Cube;
        engine::MaterialKind kind = engine::MaterialKind::Lit;
        engine::Vec3 position{0.f};
        // Euler angles in degrees.
        engine::Vec3 rotation{0.f};
        engine::Vec3 scale{1.f};
        engine::Color color = engine::Color::white();
    };
    std::vector<Prop> props;
};

}  // namespace game
