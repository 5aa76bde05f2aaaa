// MapClickTutorial: the hint that teaches the first map click. Its object is active when
// the map scene loads, registers itself and hides at once.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class MapClickTutorial : public engine::Cloneable<MapClickTutorial> {
public:
    bool isActive = false;
    // The hint of the open map scene.
    static inline engine::Ref<MapClickTutorial> current;

    static void Activate();
    static void OnFightHexClick();
    void activate();
    void onFightHexClick();

protected:
    void awake() override;
};

}  // namespace game
