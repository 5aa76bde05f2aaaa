// MapSpec: one authored map template: hexes on an axial grid grouped into areas.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct MapSpec {
    struct Hex {
        std::string saveID;
        int q = 0;
        int r = 0;
        bool isFightHex = false;
        std::vector<std::string> nextMapHexes;
    };
    struct Area {
        std::string name;
        // Areas start locked unless this is cleared, so a map filled in with defaults alone has no
        // open area.
        bool lockedByDefault = true;
        std::vector<std::string> nextAreas;
        std::vector<std::string> firstAreaMapHexes;
        std::vector<Hex> hexes;
        engine::Color color = engine::Color::white();
    };
    std::string name;
    std::string sourceName;
    std::vector<Area> areas;
    // The default view looks at the origin from 60 up and 40 back along z, about 72 units away and
    // tilted down roughly 56 degrees.
    engine::Vec3 cameraPosition{0, 60, -40};
    engine::Vec3 cameraLookAt{0, 0, 0};
    float cameraFieldOfView = 50.f;
};

}  // namespace game
