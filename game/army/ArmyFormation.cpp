#include "game/army/ArmyFormation.h"

#include <type_traits>

namespace game {

void ArmyFormation::init(Character* baseCharacter) { (void)baseCharacter; }

engine::Vec3 ArmyFormation::getPlacePosition(int idx) const { (void)idx; return {}; }

void ArmyFormation::setForceNumActiveCharacters(int num) { (void)num; }

bool ArmyFormation::hasAliveCharacters() const { return {}; }

void ArmyFormation::startCharactersCheers() { }

void ArmyFormation::startFight() { }

void ArmyFormation::fixedUpdate() { }

void ArmyFormation::computeLineLayout() { }

void ArmyFormation::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
