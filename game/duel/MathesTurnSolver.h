// MathesTurnSolver: the simpler draw: pick one of two matches, which then leave the screen.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class MathesTurnSolver : public engine::Cloneable<MathesTurnSolver> {
public:
    engine::Ref<engine::GameObject> longMatch;
    engine::Ref<engine::GameObject> shortMatch;
    engine::Ref<engine::Collider> longMatchTrigger;
    engine::Ref<engine::Collider> shortMatchTrigger;
    bool matchSelected = false;
    bool isLongSelectedMatch = false;

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
