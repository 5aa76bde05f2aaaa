// CardClickTutorial: the first-time hint over the best card for the player; follows the
// player's first two picks.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class CardClickTutorial : public engine::Cloneable<CardClickTutorial> {
public:
    int32_t timesShowed = 0;
    bool isActive = false;
    int32_t delayFrames = 0;

protected:
    void awake() override;
    void update() override;

private:
    void placementCheck();
};

}  // namespace game
