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
    // When set, the target is this soldier's current position (runners).
    engine::Ref<Character> targetCharacter;
    engine::Vec3 targetPos{0.f};
    // First stop of a two-leg path.
    engine::Vec3 secondTarget{0.f};
    // 2 while heading for secondTarget, 1 while heading for targetPos.
    int32_t leftTargets = 1;
    float speed = 0.f;
    // Leaving the army: hidden on arrival, keeps its target when the army re-centres.
    bool isMoveToBase = false;
    bool destroyOnGotTarget = false;
    bool isStolen = false;
    // Seconds before the movement starts; the soldier is activated when it runs out.
    float delay = 0.f;
};

class ArmyController : public engine::Cloneable<ArmyController> {
public:
    bool isPlayer = true;
    // Template soldier per type; replaced by hidden copies at creation.
    std::vector<engine::Ref<Character>> baseCharacters;
    // Walking speed of soldiers coming, going and being stolen.
    float charactersChangeMoveSpeed = 25.f;
    // Where soldiers come out and go back in.
    engine::Ref<engine::GameObject> baseObject;
    // Lives of one soldier of each formation.
    std::vector<int32_t> charsNumbersByType;
    std::vector<engine::Ref<ArmyFormation>> allFormations;
    // Per formation: soldiers shown or on their way in.
    std::vector<int32_t> formationNumActiveChars;
    // Per formation: soldiers the current number calls for.
    std::vector<int32_t> formationNumActiveCharsWillBe;
    engine::Ref<BaseCardsPlayer> baseCardsPlayer;
    // The number the soldiers were last brought in line with.
    int32_t curPlayerNumber = 0;
    std::vector<MoveCharacterData> moveCharactersData;
    // This army stole and waits for the first stolen soldier to reach its base.
    bool waitsOpponentStolenCharsCome = false;
    // Soldiers are being stolen from this army and the first has not arrived yet.
    bool waitsFirstStolenCharCome = false;
    // Soldiers walk back to base; newcomers wait until every movement is done.
    bool isRunningToBase = false;
    // The last used card this army has looked at.
    engine::Ref<Card> prevFrameWasCard;
    bool isCheering = false;
    bool fightStarted = false;

    // Every army controller that exists, in creation order.
    static inline std::vector<engine::Ref<ArmyController>> AllArmyControllers;

    bool isBusy() const { return isRunningToBase || !moveCharactersData.empty(); }
    // The deal table passes the turn and starts the fight only while this is false.
    static bool IsAnyArmyControllerBusy();
    // The largest number an army of formations with these slot counts shows in full.
    static int64_t maxShownNumber(const std::vector<int32_t>& slotCounts);
    bool hasAliveChars() const;
    virtual void startCheers();
    virtual void startFight();
    // The living shown soldier nearest the enemy's side (greatest world z), or null.
    Character* getMaxZAliveCharacter() const;

    virtual void initArmy();
    virtual void onNumberChanged(bool force);
    virtual void optimizeFormations();
    virtual void onFirstStolenCharComes();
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
    // The card player's number; the last shown one while no player is bound.
    int32_t playerNumber() const;
    engine::Vec3 homePosition() const;
    // The steal check of a number change: true when this army is the thief and must wait.
    bool stealCheckMakesThiefWait();
    // Whether a number change may be shown now: not busy, not waiting for stolen soldiers, and
    // not a thief that has to wait for them.
    bool mayTakeNumberChange();
    // The wanted counts shown at once, without anyone walking.
    void showWantedCountsAtOnce();
    // The pending move record of the soldier at `t`, if any (and its index).
    MoveCharacterData* pendingRecordOf(const engine::Transform* t, size_t* index = nullptr);
    // Soldiers above the wanted counts walk out; on an opponent's steal every leaver (or only
    // the last one per formation) is stolen.
    void walkOutLeavers(bool onlyLastLeaverStolen);
    // Soldier of slot `slot` of formation `f`, or null.
    Character* soldierAt(size_t f, int slot) const;
    int32_t slotCount(size_t f) const;
    // Lives of one soldier of formation `f`; 0 for formations without a template.
    int32_t typeValue(size_t f) const;

private:
    bool registered = false;
};

}  // namespace game
