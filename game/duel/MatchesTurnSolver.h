// MatchesTurnSolver: the simpler draw: pick one of two matches, which then leave the screen.
// The pick is recorded only; the level flow takes the first mover from the level data.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class MatchesTurnSolver : public engine::Cloneable<MatchesTurnSolver> {
public:
    // Authored.
    engine::Ref<engine::GameObject> longMatch;
    engine::Ref<engine::GameObject> shortMatch;
    // The first collider under each match, found at creation.
    engine::Ref<engine::Collider> longMatchTrigger;
    engine::Ref<engine::Collider> shortMatchTrigger;
    bool matchSelected = false;
    bool isLongSelectedMatch = false;

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void onMatchSelected(bool isLong);
};

}  // namespace game
