// IdleCharactersAnim: makes every soldier that stands still breathe (a slow vertical
// squash). Created once per process by a start-up hook; survives scene loads.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class IdleCharactersAnim : public engine::Cloneable<IdleCharactersAnim> {
public:
    float animVal = 0.f;

    // The start-up hook: creates the "IdleCharactersAnim" object.
    static void CreateOnStartup();

protected:
    void update() override;
};

}  // namespace game
