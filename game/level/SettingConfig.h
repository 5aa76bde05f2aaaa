// A level theme: overrides of the render settings and of the "VerticalFog" colour.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Material;
}

namespace game {

struct SettingConfig {
    int settingID = 0;
    std::string ambienceSoundID;
    std::shared_ptr<engine::Material> skyBox;
    bool changeFogColor = false;
    engine::Color fogColor;
    bool changeVerticalFogColor = false;
    engine::Color verticalFogColor;
    bool changeSkyColor = false;
    engine::Color skyColor;
    bool changeEquatorColor = false;
    engine::Color equatorColor;
    bool changeGroundColor = false;
    engine::Color groundColor;

    // Authoring: copies the current render settings (and "VerticalFog"'s colour) into this theme.
    void grabTheme();
};

}  // namespace game
