// LevelObjectSpec: one authored level template (scenery, camera settings, theme number).
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct LevelObjectSpec {
    std::string name;
    int settingsID = -1;
    bool cameraFollowX = false;
    bool cameraFollowY = false;
    float cameraAddDist = 0.f;
    // Scenery pieces placed around the field.
    struct Prop {
        std::string mesh;
        engine::Vec3 position{0.f};
        engine::Vec3 rotation{0.f};
        engine::Vec3 scale{1.f};
        engine::Color color = engine::Color::white();
    };
    std::vector<Prop> props;
};

}  // namespace game
