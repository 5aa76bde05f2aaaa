// ArmyFormation: a block of slots for one soldier type, laid out in lines filled from the
// centre. Creates one hidden soldier per slot and drives their run in the fight.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

class Character;

class ArmyFormation : public engine::Cloneable<ArmyFormation> {
public:
    int32_t numCharacters = 50;
    int32_t numLines = 1;
    float gap = 1.2f;
    float linesGap = 1.4f;
    float charactersScale = 1.f;
    bool inited = false;
    int32_t formationIndex = 0;
    std::vector<int32_t> numInLines;

    const std::vector<engine::Vec3>& poses() const { return slotPoses; }
    const std::vector<engine::Ref<Character>>& characters() const { return soldiers; }
    bool fightStarted() const { return isFightStarted; }

    void init(Character* baseCharacter);
    engine::Vec3 getPlacePosition(int idx) const;
    void setForceNumActiveCharacters(int num);
    bool hasAliveCharacters() const;
    void startCharactersCheers();
    void startFight();

protected:
    void fixedUpdate() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void computeLineLayout();

    std::vector<engine::Vec3> slotPoses;
    std::vector<engine::Ref<Character>> soldiers;
    bool isFightStarted = false;
};

}  // namespace game
