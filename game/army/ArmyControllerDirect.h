// ArmyControllerDirect: an army that adjusts by the difference: soldiers may carry part of
// their type's lives, gains top up first, losses take lives from every formation in
// proportion, and added lives are shown by runners that merge into the receiving soldier.
#pragma once

#include "game/army/ArmyController.h"

namespace game {

class ArmyControllerDirect : public engine::Cloneable<ArmyControllerDirect, ArmyController> {
public:
    void initArmy() override;
    void onNumberChanged(bool force) override;

private:
    void sendRunners(int32_t worth, Character* receiver, engine::Vec3 target, float firstDelay);
};

}  // namespace game
