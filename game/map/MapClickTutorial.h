// MapClickTutorial: the hint that teaches the first map click.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class MapClickTutorial : public engine::Cloneable<MapClickTutorial> {
public:
    bool isActive = false;
    static inline engine::Ref<MapClickTutorial> current;

    static void Activate();
    static void OnFightHexClick();
    void activate();
    void onFightHexClick();

protected:
    void awake() override;
};

}  // namespace game
