/*
 * Turns a card player's number into rows of soldiers and walks them in and out as the number
 * changes. lateUpdate drives it: a differing number goes to onNumberChanged, which fills the
 * wanted counts; walkOutLeavers and startMoveFromBase then turn the gap between shown and wanted
 * counts into records in moveCharactersData, which updateCharactersMoveData plays out. While
 * leavers walk, isRunningToBase holds newcomers back. In a steal the two armies meet through the
 * static army list: the thief delays its own change until the victim's first stolen soldier
 * arrives. awake has to run before start, since it sizes the counts and sets each type's worth.
 */
#include "game/services/GameSounds.h"
#include "game/army/ArmyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/army/ArmyFormation.h"
#include "game/army/Character.h"
#include "game/common/NumberFormat.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardsMode.h"

namespace game {

namespace {
// Gives the process-state registry a way to empty the static army list; apart from this, entries
// leave one at a time in onDestroy.
engine::ProcessState::Registrar resetControllers([] { ArmyController::AllArmyControllers.clear(); });

// Worth is computed in 64 bits but charsNumbersByType stores 32, so awake cuts larger values to
// this.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// The search for the front depth starts beyond any slot.
constexpr float kFarDepth = 88888888.f;
// Smaller sideways differences are ignored, because even a tiny step would add a move record and
// make the army busy.
constexpr float kSideStepEpsilon = 0.0001f;

// Expects operands of 0 or more: the division tests for overflow before the product is formed, and
// a zero a skips the division.
int64_t saturatingMul(int64_t a, int64_t b) {
    if (a != 0 && b > std::numeric_limits<int64_t>::max() / a) return std::numeric_limits<int64_t>::max();
    return a * b;
}

int64_t saturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
    return a + b;
}

}  // namespace

MoveCharacterData* ArmyController::pendingRecordOf(const engine::Transform* t, size_t* index) {
    for (size_t i = 0; i < moveCharactersData.size(); ++i) {
        if (moveCharactersData[i].transform.get() == t) {
            if (index) *index = i;
            return &moveCharactersData[i];
        }
    }
    return nullptr;
}

// The order matters: the steal check marks the card as seen and may set the waiting flag, so it
// must not run while the army is busy. A refused change is not lost, since curPlayerNumber stays
// behind and lateUpdate asks again next frame.
bool ArmyController::mayTakeNumberChange() {
    if (isBusy() || waitsOpponentStolenCharsCome) return false;
    return !stealCheckMakesThiefWait();
}

// Sets counts but no positions; both callers follow it with centerCharactersInLine(true) to place
// the soldiers.
void ArmyController::showWantedCountsAtOnce() {
    formationNumActiveChars = formationNumActiveCharsWillBe;
    for (size_t f = 0; f < allFormations.size(); ++f)
        if (allFormations[f]) allFormations[f]->setForceNumActiveCharacters(formationNumActiveChars[f]);
}

// The waiting flags of a steal do not count as busy; it is the walking soldiers' records that keep
// this true.
bool ArmyController::IsAnyArmyControllerBusy() {
    for (const auto& a : AllArmyControllers)
        if (a && a->isBusy()) return true;
    return false;
}

int64_t ArmyController::maxShownNumber(const std::vector<int32_t>& slotCounts) {
    int64_t a = 1;
    int64_t max = 0;
    for (int32_t slots : slotCounts) {
        max = saturatingAdd(max, saturatingMul(a, slots));
        // Each type is worth about 0.8 of a full formation of the type below, and at least as much
        // as that type. Slots {10, 5} give worths 1 and 8, so the result is 10 * 1 + 5 * 8 = 50.
        // awake repeats this rule, and the two must stay the same.
        a = saturatingMul(a, std::max<int64_t>(1, int64_t(std::nearbyint(double(slots) * 0.8))));
    }
    return max;
}

bool ArmyController::hasAliveChars() const {
    for (const auto& f : allFormations)
        if (f && f->hasAliveCharacters()) return true;
    return false;
}

void ArmyController::startCheers() {
    if (isCheering) return;
    isCheering = true;
    for (const auto& f : allFormations)
        if (f) f->startCharactersCheers();
}

// Runs once per controller. Soldiers set off in a wave: the further a soldier stands from the
// front slot, the longer its delay.
void ArmyController::startFight() {
    if (fightStarted) return;
    fightStarted = true;
    for (const auto& f : allFormations)
        if (f) f->startFight();

    // The slot nearest the middle of the field, shown or not.
    float front = kFarDepth;
    for (const auto& f : allFormations) {
        if (!f) continue;
        for (const engine::Vec3& p : f->poses())
            if (std::fabs(p.z) < std::fabs(front)) front = p.z;
    }
    // With the front at z = -4, a player's soldier at z = -10 gets 0.3 + 0.07 * 6 = 0.72; the
    // other side gets 0.42 for the same distance.
    float sideDelay = isPlayer ? 0.3f : 0.f;
    for (const auto& f : allFormations) {
        if (!f) continue;
        for (const auto& ref : f->characters()) {
            Character* c = ref.get();
            if (!c || !c->gameObject()->activeInHierarchy()) continue;
            c->isPlayer = isPlayer;
            c->startMove(sideDelay + 0.07f * std::fabs(c->transform()->position().z - front));
        }
    }
}

Character* ArmyController::getMaxZAliveCharacter() const {
    Character* best = nullptr;
    float bestZ = 0.f;
    for (const auto& f : allFormations) {
        if (!f) continue;
        for (const auto& ref : f->characters()) {
            Character* c = ref.get();
            if (!c || !c->isAlive()) continue;
            float z = c->transform()->position().z;
            // The null test lets the first living soldier in whatever its z; comparing with the
            // initial 0 alone would pass over an army standing wholly at negative z.
            if (!best || z > bestZ) {
                best = c;
                bestZ = z;
            }
        }
    }
    return best;
}

void ArmyController::initArmy() {
    curPlayerNumber = playerNumber();
    onNumberChanged(true);
}

// Maps the number greedily, from the most valuable type down. With worths 1 and 8 and slots 10 and
// 5, the number 23 becomes two soldiers of 8 and seven of 1. A number of 0 or less leaves all
// counts at 0.
void ArmyController::onNumberChanged(bool force) {
    if (!mayTakeNumberChange()) return;

    int32_t n = playerNumber();
    int64_t rest = n;
    bool isMapped = n <= 0;
    for (size_t j = allFormations.size(); j-- > 0;) {
        int32_t count = 0;
        int32_t value = typeValue(j);
        if (!isMapped && value > 0) {
            int32_t cap = slotCount(j);
            while (rest >= value && count < cap) {
                rest -= value;
                ++count;
                if (rest <= 0) {
                    isMapped = true;
                    break;
                }
            }
        }
        formationNumActiveCharsWillBe[j] = count;
    }
    bool isTooLarge = n > 0 && rest > 0;

    optimizeFormations();

    if (force) {
        showWantedCountsAtOnce();
    } else {
        // Sets isRunningToBase if somebody has to leave. Newcomers then stay hidden until
        // lateUpdate finds the move list empty, and for now the remaining soldiers just close up.
        walkOutLeavers(false);
        if (isRunningToBase) {
            centerCharactersInLine(false);
        } else {
            startMoveFromBase();
        }
    }
    if (isTooLarge) engine::Log::error("NOT Enought characters for number " + NumberFormat::grouped(n, ","));
    // Taken over even when the number was too large to show; otherwise lateUpdate would see a
    // difference every frame and log the error again.
    curPlayerNumber = n;
    if (force) centerCharactersInLine(true);
}

// Breaks one soldier of a type into soldiers of the type below when at least two are wanted and
// the slots suffice, so the army looks fuller at the same total. With worths 1 and 8 and ten small
// slots, 17 goes from two big and one small to one big and nine small. For 23 it would need 15
// small slots, so nothing changes.
void ArmyController::optimizeFormations() {
    size_t count = std::min(allFormations.size(), charsNumbersByType.size());
    for (size_t k = count; k-- > 1;) {
        if (formationNumActiveCharsWillBe[k] < 2 || typeValue(k - 1) <= 0) continue;
        int32_t r = typeValue(k) / typeValue(k - 1);
        if (int64_t(formationNumActiveCharsWillBe[k - 1]) + r <= slotCount(k - 1)) {
            formationNumActiveCharsWillBe[k] -= 1;
            formationNumActiveCharsWillBe[k - 1] += r;
        }
    }
}

// Answers true once per card: the first look stores the card and raises the flag. When the victim
// clears the flag, the same card is already known, so the thief's change goes through.
bool ArmyController::stealCheckMakesThiefWait() {
    CardsMode* table = CardsMode::current.get();
    if (!table) return false;
    Card* card = table->recentUsedCard();
    if (prevFrameWasCard.get() == card) return false;
    prevFrameWasCard = card;
    BaseCardsPlayer* mover = table->curTurnPlayer();
    if (card && card->isSteal() && mover && mover->isPlayer == isPlayer) {
        waitsOpponentStolenCharsCome = true;
        return true;
    }
    return false;
}

// Records a walk for each soldier between the wanted and the shown count. Ordinary leavers go to
// their own base; stolen ones go there first and then on to the other army's base.
void ArmyController::walkOutLeavers(bool onlyLastLeaverStolen) {
    engine::Vec3 home = homePosition();
    CardsMode* table = CardsMode::current.get();
    Card* card = table ? table->recentUsedCard() : nullptr;
    BaseCardsPlayer* mover = table ? table->curTurnPlayer() : nullptr;
    ArmyController* thief = otherArmy();
    bool isSteal = card && card->isSteal() && mover && mover->isPlayer != isPlayer;
    engine::Vec3 across = thief ? thief->homePosition() : home;
    bool isAnyStolen = false;

    for (size_t f = 0; f < allFormations.size(); ++f) {
        int32_t shown = formationNumActiveChars[f];
        int32_t wanted = formationNumActiveCharsWillBe[f];
        if (shown <= wanted) continue;
        for (int32_t s = wanted; s < shown; ++s) {
            isRunningToBase = true;
            Character* c = soldierAt(f, s);
            if (!c) continue;
            MoveCharacterData record;
            record.transform = c->transform();
            record.targetPos = home;
            record.isMoveToBase = true;
            record.speed = charactersChangeMoveSpeed;
            // Slot shown - 1 is the last leaver of this formation; with onlyLastLeaverStolen the
            // others just walk home.
            if (isSteal && (!onlyLastLeaverStolen || s == shown - 1)) {
                record.secondTarget = home;
                record.targetPos = across;
                record.leftTargets = 2;
                record.isStolen = true;
                waitsFirstStolenCharCome = true;
                isAnyStolen = true;
            }
            moveCharactersData.push_back(std::move(record));
        }
        // Lowered at once, while the leavers are still walking, so that startMoveFromBase later
        // counts newcomers from the right slot.
        formationNumActiveChars[f] = wanted;
    }

    // A steal that takes no whole soldier (a number beyond what the army shows, or part of
    // one soldier's lives) sends nobody across; the thief must not wait for ever.
    if (isSteal && !isAnyStolen && thief) {
        // Marking the card as seen covers a thief that has not looked at it yet: it would
        // otherwise start waiting after this release. The call below frees one that already waits.
        thief->prevFrameWasCard = card;
        thief->onOpponentStealCharComes();
    }
}

// Reacts to the first arrival only; clearing the flag makes later stolen soldiers of the same
// steal arrive without effect here.
void ArmyController::onFirstStolenCharComes() {
    if (!waitsFirstStolenCharCome) return;
    waitsFirstStolenCharCome = false;
    for (const auto& a : AllArmyControllers) {
        if (a && a->isPlayer != isPlayer) {
            a->onOpponentStealCharComes();
            break;
        }
    }
}

void ArmyController::onOpponentStealCharComes() {
    waitsOpponentStolenCharsCome = false;
}

void ArmyController::startMoveFromBase() {
    isRunningToBase = false;
    engine::Vec3 home = homePosition();
    for (size_t f = 0; f < allFormations.size(); ++f) {
        if (!allFormations[f]) continue;
        // Slots from the shown count up to the wanted count are the newcomers; a formation that
        // shrank or stayed the same has none.
        for (int32_t s = formationNumActiveChars[f]; s < formationNumActiveCharsWillBe[f]; ++s) {
            Character* c = soldierAt(f, s);
            if (!c) continue;
            c->gameObject()->setActive(true);
            c->transform()->setPosition(home);
            MoveCharacterData record;
            record.transform = c->transform();
            record.targetPos = allFormations[f]->getPlacePosition(s);
            record.speed = charactersChangeMoveSpeed;
            moveCharactersData.push_back(std::move(record));
        }
    }
    formationNumActiveChars = formationNumActiveCharsWillBe;
    // Newcomers were aimed at their plain slots; this redirects their records to the centred
    // places and lets soldiers already standing step aside.
    centerCharactersInLine(false);
}

// Fills the lines in slot order. Full lines keep their slots, while the last, partly filled line
// is shifted so that its soldiers stand centred on the formation's x. With force they are placed
// directly and their pending moves dropped; otherwise they walk.
void ArmyController::centerCharactersInLine(bool force) {
    for (size_t f = 0; f < allFormations.size(); ++f) {
        ArmyFormation* formation = allFormations[f].get();
        if (!formation) continue;
        int32_t wanted = formationNumActiveCharsWillBe[f];
        int32_t shown = formationNumActiveChars[f];
        int32_t idx = 0;
        for (int32_t lineSize : formation->numInLines) {
            int32_t end = 0;
            float shift = 0.f;
            bool isLastShown = false;
            if (wanted >= lineSize) {
                end = idx + lineSize;
                wanted -= lineSize;
            } else {
                isLastShown = true;
                end = idx + wanted;
                if (wanted >= 1) {
                    // The extremes are searched for, so the slots of a line may come in any x
                    // order.
                    float lo = formation->getPlacePosition(idx).x;
                    float hi = lo;
                    for (int32_t s = idx; s < end; ++s) {
                        float x = formation->getPlacePosition(s).x;
                        lo = std::min(lo, x);
                        hi = std::max(hi, x);
                    }
                    float width = hi - lo;
                    float fx = formation->transform()->position().x;
                    // For a formation at x = 0 and two soldiers at slots -2 and -1, the width is 1
                    // and the shift 0 - 0.5 + 2 = 1.5, which puts them at -0.5 and 0.5. A single
                    // soldier has width 0 and lands on the formation's x.
                    shift = width > 0.f ? fx - width * 0.5f - lo : fx - lo;
                }
            }
            for (int32_t s = idx; s < end; ++s) {
                engine::Vec3 slot = formation->getPlacePosition(s);
                engine::Vec3 target(slot.x + shift, slot.y, slot.z);
                Character* c = soldierAt(f, s);
                if (!c) continue;
                engine::Transform* t = c->transform();
                size_t at = 0;
                if (MoveCharacterData* record = pendingRecordOf(t, &at)) {
                    if (force) {
                        moveCharactersData.erase(moveCharactersData.begin() + std::ptrdiff_t(at));
                        t->setPosition(target);
                    } else if (!record->isMoveToBase) {
                        // A soldier already on its way in gets the new goal instead of a second
                        // record, so two records do not pull at one transform.
                        record->targetPos = target;
                    }
                } else if (force) {
                    // The s < shown test below keeps wanted but still hidden soldiers from getting
                    // a side step; startMoveFromBase brings them in later.
                    t->setPosition(target);
                } else if (std::fabs(t->position().x - target.x) > kSideStepEpsilon && s < shown) {
                    MoveCharacterData step;
                    step.transform = t;
                    step.targetPos = target;
                    step.speed = charactersChangeMoveSpeed * 0.3f;
                    moveCharactersData.push_back(std::move(step));
                }
            }
            idx = end;
            if (isLastShown) break;
        }
    }
}

void ArmyController::updateCharactersMoveData() {
    float dt = engine::Time::deltaTime();
    // Runs backwards because finished records are erased on the way; the records still to be
    // visited keep their index.
    for (size_t i = moveCharactersData.size(); i-- > 0;) {
        MoveCharacterData& record = moveCharactersData[i];
        engine::Transform* t = record.transform.get();
        if (!t) {
            // The soldier is gone (destroyed from outside): nothing left to move.
            moveCharactersData.erase(moveCharactersData.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (record.delay > 0.f) {
            record.delay -= dt;
            if (record.delay > 0.f) continue;
            t->gameObject()->setActive(true);
        }
        // A two-leg walk heads for secondTarget first. A living target character overrides both
        // points, so runners follow a receiver that is itself moving.
        engine::Vec3 target = record.leftTargets > 1 ? record.secondTarget : record.targetPos;
        if (Character* tc = record.targetCharacter.get()) target = tc->transform()->position();
        float step = record.speed * dt;
        engine::Vec3 pos = t->position();
        // Within one step of the target counts as arrived, which prevents overshooting: at speed
        // 25 and a frame of 0.02 seconds the last 0.5 units are jumped.
        if (engine::math::sqrMagnitude(target - pos) > step * step) {
            t->setPosition(engine::math::moveTowards(pos, target, step));
            continue;
        }
        if (record.leftTargets >= 2) {
            record.leftTargets -= 1;
            t->setPosition(target);
            continue;
        }
        // Moved out before the erase, which invalidates the record reference; everything below
        // must use done and t.
        MoveCharacterData done = std::move(record);
        moveCharactersData.erase(moveCharactersData.begin() + std::ptrdiff_t(i));
        t->setPosition(target);
        GameSounds::Play(done.isMoveToBase ? GameSounds::kSoldierLeave : GameSounds::kSoldierJoin);
        if (done.isMoveToBase) t->gameObject()->setActive(false);
        if (done.destroyOnGotTarget) engine::Object::destroy(t->gameObject());
        if (Character* tc = done.targetCharacter.get()) tc->startCollectFeedback();
        if (waitsFirstStolenCharCome && done.isStolen) onFirstStolenCharComes();
    }
}

// Collects the formations from the direct children and gives each type its worth: with slots 10
// and 5 and a third formation, the worths are 1, 8 and 32.
void ArmyController::awake() {
    if (!registered) {
        registered = true;
        AllArmyControllers.emplace_back(this);
    }
    allFormations.clear();
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* f = t->child(i)->gameObject()->getComponent<ArmyFormation>()) allFormations.emplace_back(f);
    formationNumActiveChars.assign(allFormations.size(), 0);
    formationNumActiveCharsWillBe.assign(allFormations.size(), 0);
    charsNumbersByType.assign(baseCharacters.size(), 0);

    int64_t a = 1;
    std::vector<int32_t> typedSlots;
    for (size_t i = 0; i < allFormations.size() && i < baseCharacters.size(); ++i) {
        int32_t value = int32_t(std::min(a, kInt32Max));
        if (Character* base = baseCharacters[i].get()) {
            // Lives are written to a hidden copy, so the template that was assigned keeps its own.
            Character* copy = engine::Object::instantiate(base);
            copy->lives = value;
            copy->gameObject()->setActive(false);
            baseCharacters[i] = copy;
        }
        charsNumbersByType[i] = value;
        int32_t slots = slotCount(i);
        typedSlots.push_back(slots);
        a = saturatingMul(a, std::max<int64_t>(1, int64_t(std::nearbyint(double(slots) * 0.8))));
    }
    engine::Log::info("Max Player number = " + NumberFormat::grouped(maxShownNumber(typedSlots), ","));

    // Needs the loop above to be finished, as init receives the hidden copy that carries the
    // type's lives. Formations without a template entry get an index but no init.
    for (size_t i = 0; i < allFormations.size(); ++i) {
        ArmyFormation* f = allFormations[i].get();
        f->formationIndex = int32_t(i);
        if (i < baseCharacters.size()) f->init(baseCharacters[i].get());
    }
}

void ArmyController::start() {
    if (CardsMode* table = CardsMode::current.get()) {
        const auto& players = table->players;
        BaseCardsPlayer* first = players.empty() ? nullptr : players[0].get();
        BaseCardsPlayer* second = players.size() > 1 ? players[1].get() : nullptr;
        // The second player is taken without comparing sides, and may be null; playerNumber then
        // falls back to curPlayerNumber.
        baseCardsPlayer = first && first->isPlayer == isPlayer ? first : second;
    }
    initArmy();
}

void ArmyController::onDestroy() {
    if (!registered) return;
    registered = false;
    auto it = std::find(AllArmyControllers.begin(), AllArmyControllers.end(), this);
    if (it != AllArmyControllers.end()) AllArmyControllers.erase(it);
}

// The last test comes after the movement pass, so newcomers set out in the same frame in which the
// last leaver arrives.
void ArmyController::lateUpdate() {
    if (baseCardsPlayer && curPlayerNumber != baseCardsPlayer->number) onNumberChanged(false);
    if (!moveCharactersData.empty()) updateCharactersMoveData();
    if (moveCharactersData.empty() && isRunningToBase) startMoveFromBase();
}

void ArmyController::remapRefs(engine::RefRemap& map) {
    map(baseCharacters);
    map(baseObject);
    map(allFormations);
}

ArmyController* ArmyController::otherArmy() const {
    for (const auto& a : AllArmyControllers)
        if (a && a.get() != this) return a.get();
    return nullptr;
}

int32_t ArmyController::playerNumber() const {
    return baseCardsPlayer ? baseCardsPlayer->number : curPlayerNumber;
}

// Without a base object, soldiers come from and return to the army's own position.
engine::Vec3 ArmyController::homePosition() const {
    return baseObject ? baseObject->transform()->position() : transform()->position();
}

// Accepts a negative slot because callers may pass a count minus one, which is -1 for a formation
// that shows nobody.
Character* ArmyController::soldierAt(size_t f, int slot) const {
    ArmyFormation* formation = f < allFormations.size() ? allFormations[f].get() : nullptr;
    if (!formation || slot < 0 || size_t(slot) >= formation->characters().size()) return nullptr;
    return formation->characters()[size_t(slot)].get();
}

int32_t ArmyController::slotCount(size_t f) const {
    ArmyFormation* formation = f < allFormations.size() ? allFormations[f].get() : nullptr;
    return formation ? std::max(0, formation->numCharacters) : 0;
}

// A result of 0 tells callers to skip the type, which also keeps optimizeFormations from dividing
// by zero.
int32_t ArmyController::typeValue(size_t f) const {
    return f < charsNumbersByType.size() ? charsNumbersByType[f] : 0;
}

}  // namespace game
