// ArmyControllerDirect: an army that adjusts by the difference: soldiers may carry part of
// their type's lives, gains top up first, losses take lives from every formation in
// proportion, and added lives are shown by runners that merge into the receiving soldier.
#pragma once

#include "game/army/ArmyController.h"

namespace game {

class ArmyControllerDirect : public engine::Cloneable<ArmyControllerDirect, ArmyController> {
public:
    // The start number is taken as a gain from 0.
    void initArmy() override;
    void onNumberChanged(bool force) override;

private:
    // Runners of the biggest types that fit, worth `worth` in all, from the base to `receiver`,
    // started 0.01 s apart from `firstDelay`.
    void sendRunners(int64_t worth, Character* receiver, engine::Vec3 target, float firstDelay);
    // Gives the gain to partly filled and new soldiers; returns what is left over and the
    // formation where the gain stopped.
    int64_t spreadGain(int64_t diff, size_t& stoppedIn);
    void takeLoss(int64_t diff, int64_t cur);
};

}  // namespace game
