// MapRecord: one authored map template: hexes on an axial grid grouped into areas.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct MapRecord {
    struct Hex {
        std::string saveID;
        // Axial coordinates of a pointy-top grid; r grows away from the camera.
        int q = 0;
        int r = 0;
        bool isFightHex = false;
        std::vector<std::string> nextMapHexes;
        // What stands on a non-fight hex ("tree", "house"...); empty: a plain tile.
        std::string scenery;
    };
    struct Area {
        std::string name;
        bool lockedByDefault = true;
        // By area name.
        std::vector<std::string> nextAreas;
        std::vector<std::string> firstAreaMapHexes;
        std::vector<Hex> hexes;
        engine::Color color = engine::Color::white();
    };
    std::string name;
    // The file it came from, as the checks name it ("assets/maps/map_01_green_vale.json").
    std::string sourceName;
    std::vector<Area> areas;
    bool completeNonFightHexesOnFightsComplete = true;
    // What the map camera clears to: the sea around the islands.
    engine::Color background = engine::Color::hex(0x2e6f8e);
    engine::Vec3 cameraPosition{0, 60, -40};
    engine::Vec3 cameraLookAt{0, 0, 0};
    float cameraFieldOfView = 50.f;
};

}  // namespace game
