// FadeEffectConfig: objects of the fade overlay to hide once the new scene has loaded.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class FadeEffectConfig : public engine::Cloneable<FadeEffectConfig> {
public:
    std::vector<engine::Ref<engine::GameObject>> objectToHideOnSceneLoad;

protected:
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
