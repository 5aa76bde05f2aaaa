// CardsGlowEffect: gives a glow material its own pulse phase and speed, so cards do not
// pulse in step.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CardsGlowEffect : public engine::Cloneable<CardsGlowEffect> {
protected:
    void awake() override;
};

}  // namespace game
