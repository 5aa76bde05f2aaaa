// ArmyController: keeps one side's soldiers in step with its card player's number. Shows
// the number in soldier types of growing worth, walks the difference in or out on every
// change (steals walk across the field), reports whether it is busy, sends the soldiers
// into the fight and lets them cheer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

class ArmyFormation;
class BaseCardsPlayer;
class Card;
class Character;

// One pending soldier movement.
struct MoveCharacterData {
    engine::Ref<engine::Transform> transform;
    engine::Ref<Character> targetCharacter;
    engine::Vec3 targetPos{0.f};
    engine::Vec3 secondTarget{0.f};
    int32_t leftTargets = 1;
    float speed = 0.f;
    bool isMoveToBase = false;
    bool destroyOnGotTarget = false;
    bool isStealed = false;
    float delay = 0.f;
};

class ArmyController : public engine::Cloneable<ArmyController> {
public:
    bool isPlayer = true;
    std::vector<engine::Ref<Character>> baseCharacters;
    float charactersChangeMoveSpeed = 25.f;
    engine::Ref<engine::GameObject> baseObject;
    std::vector<int32_t> charsNumbersByType;
    std::vector<engine::Ref<ArmyFormation>> allFormations;
    std::vector<int32_t> formationNumActiveChars;
    std::vector<int32_t> formationNumActiveCharsWillBe;
    engine::Ref<BaseCardsPlayer> baseCardsPlayer;
    int32_t curPlayerNumber = 0;
    std::vector<MoveCharacterData> moveCharactersData;
    bool waitesOpponentStealedCharsCome = false;
    bool waitesFirstStealedCharCome = false;
    bool isRunningToBase = false;
    engine::Ref<Card> prevFrameWasCard;
    bool isCheering = false;
    bool fightStarted = false;

    // Every army controller that exists, in creation order.
    static inline std::vector<engine::Ref<ArmyController>> AllArmyControllers;

    bool isBusy() const { return isRunningToBase || !moveCharactersData.empty(); }
    static bool IsAnyArmyControllerBusy();
    bool hasAliveChars() const;
    virtual void startCheers();
    virtual void startFight();
    Character* getMaxZAliveCharacter() const;

    virtual void initArmy();
    virtual void onNumberChanged(bool force);
    virtual void optimizeFormations();
    virtual void onFirstStealedCharComes();
    virtual void onOpponentStealCharComes();
    virtual void startMoveFromBase();
    virtual void centerCharactersInLine(bool force);
    virtual void updateCharactersMoveData();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
    void lateUpdate() override;
    void remapRefs(engine::RefRemap& map) override;

    // The controller in AllArmyControllers that is not this one.
    ArmyController* otherArmy() const;

private:
    bool registered = false;
};

}  // namespace game
