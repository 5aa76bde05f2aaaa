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
    // Between neighbouring slots of a line (local x).
    float gap = 1.2f;
    // Between lines (local z).
    float linesGap = 1.4f;
    // Applied to the template soldier's scale.
    float charactersScale = 1.f;
    bool inited = false;
    // Place in the army (0 = first child); written by the army controller before init().
    int32_t formationIndex = 0;
    // Slots per line, front line first; authored only for marker-child formations.
    std::vector<int32_t> numInLines;

    // World position of each slot, fixed at set-up.
    const std::vector<engine::Vec3>& poses() const { return slotPoses; }
    // One soldier per slot.
    const std::vector<engine::Ref<Character>>& characters() const { return soldiers; }
    bool fightStarted() const { return isFightStarted; }

    // Lays out the slots and creates the hidden soldiers from `baseCharacter`; once.
    void init(Character* baseCharacter);
    engine::Vec3 getPlacePosition(int idx) const;
    // Shows soldiers 0 to num - 1 and hides the others; positions stay.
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
