// ArmyContent: soldier templates and the armies' scene objects (both armies with their
// formations and bases, "FightCamera", the fight mode with "WinVFX", the effect manager).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

class AssetLibrary;

class ArmyContent {
public:
    // One formation block of an army.
    struct FormationLayout {
        int32_t numCharacters = 50;
        int32_t numLines = 1;
        float gap = 1.2f;
        float linesGap = 1.4f;
        float charactersScale = 1.f;
        // The first this many slots stand in a row of their own at the very front of the army,
        // so that the first larger soldiers are seen clear of the crowd and of the number label;
        // the other slots stand behind the formations without one.
        int32_t frontRowSlots = 0;
    };

    // The game's soldiers stand this many times their templates' size (about 3.5 units tall for
    // the smallest), so that a crowd reads at phone size across the whole field.
    static constexpr float kCharactersScale = 3.2f;
    // Both armies' front lines lie this far from the middle of the field, just off the table.
    static constexpr float kFrontDistance = 21.f;
    // Free depth between the back line of one formation and the front line of the next.
    static constexpr float kFormationSpacing = 2.f;
    // Width kept free in the middle of the front rows, where the army's number stands.
    static constexpr float kNumberGap = 10.f;
    // The base stands on the army's left flank, this far to the side and behind the front line
    // (where the main camera still sees it whole), its gate facing the formations.
    static constexpr float kBaseSide = 20.f;
    static constexpr float kBaseDepth = 1.f;

    static void buildTemplates(AssetLibrary& library);
    // Into the scene being built: both armies and the fight objects.
    static void buildSceneObjects(const AssetLibrary& library);
    // Burst copies made ahead per side: about what a fight of the game's armies has in play at once.
    static constexpr int kKillEffectPool = 64;

    // "FightCamera", the fight mode with "WinVFX" and the effect manager with the burst effects,
    // `killEffectPool` copies of each ready in its pool.
    static void buildFightObjects(int killEffectPool = kKillEffectPool);

    // The game's four formations, smallest soldier type first.
    static std::vector<FormationLayout> gameFormations();
    // An army object "name" with its front rows at the front line, then its formations stacked
    // backwards, and its base on the flank: the player's on the negative-z side facing +z, the computer's mirrored.
    // `soldiers` are the type templates, smallest first; `isDirectLives` builds the army whose
    // soldiers carry partial lives (ArmyControllerDirect).
    static engine::GameObject* createArmy(const std::string& name, bool isPlayer,
                                          const std::array<engine::Ref<engine::GameObject>, 4>& soldiers,
                                          const std::vector<FormationLayout>& formations,
                                          float frontDistance = kFrontDistance, bool isDirectLives = false);
};

}  // namespace game
