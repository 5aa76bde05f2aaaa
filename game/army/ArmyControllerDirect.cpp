/*
 * Applies a number change as a gain or loss on the soldiers already standing, instead of mapping
 * the whole number anew as the base class does. Each soldier's lives therefore carry state from
 * one change to the next. onNumberChanged lets spreadGain or takeLoss adjust lives and wanted
 * counts, then uses the inherited walking code for arrivals and leavers. Gains are also shown by
 * runners, short-lived copies that run to the soldier receiving the lives and are destroyed there.
 */
#include "game/army/ArmyControllerDirect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/army/ArmyFormation.h"
#include "game/army/Character.h"

namespace game {

namespace {
// Runners wait this long before their first step, so that they start in the next movement pass.
constexpr float kFirstRunnerDelay = 0.001f;
constexpr float kRunnerSpacing = 0.01f;
// Runners of one gain shown at most (a second of them); the number itself stays exact.
constexpr int kMaxRunnersShown = 100;
}  // namespace

void ArmyControllerDirect::initArmy() {
    // curPlayerNumber must still hold its old value here: setting it first, as the base class
    // does, would make the difference 0 and show no soldiers.
    onNumberChanged(true);
}

void ArmyControllerDirect::onNumberChanged(bool force) {
    if (!mayTakeNumberChange()) return;

    int32_t n = playerNumber();
    int64_t cur = curPlayerNumber;
    bool isGain = force || n >= cur;
    // Both helpers start from what is shown now and move the wanted counts from there.
    formationNumActiveCharsWillBe = formationNumActiveChars;
    int64_t remainder = 0;
    size_t stoppedIn = allFormations.empty() ? 0 : allFormations.size() - 1;
    if (isGain) {
        remainder = spreadGain(int64_t(n) - cur, stoppedIn);
    } else {
        takeLoss(cur - int64_t(n), cur);
    }

    if (force) {
        showWantedCountsAtOnce();
        curPlayerNumber = n;
        centerCharactersInLine(true);
        return;
    }

    walkOutLeavers(true);
    if (isRunningToBase) {
        centerCharactersInLine(false);
        curPlayerNumber = n;
        return;
    }

    // Has to come before the runners: it creates the newcomer's move record, whose centred goal is
    // read below.
    startMoveFromBase();
    if (isGain && remainder >= 1 && stoppedIn < allFormations.size()) {
        int32_t last = formationNumActiveCharsWillBe[stoppedIn] - 1;
        if (Character* c = soldierAt(stoppedIn, last)) {
            engine::Vec3 target = allFormations[stoppedIn]->getPlacePosition(last);
            // The goal serves as a fallback; while the receiver exists, the movement pass steers
            // runners to its current position.
            if (const MoveCharacterData* r = pendingRecordOf(c->transform())) target = r->targetPos;
            sendRunners(remainder, c, target, kFirstRunnerDelay);
        }
    }
    curPlayerNumber = n;
}

// Fills from the cheapest type up, first healing shown soldiers, then opening new slots. With
// worths 1 and 8 and ten small slots, a gain of 13 on an empty army gives ten soldiers of 1 and
// one of 8 with 3 lives, and returns 3. stoppedIn names the formation where it ended.
int64_t ArmyControllerDirect::spreadGain(int64_t diff, size_t& stoppedIn) {
    for (size_t f = 0; f < allFormations.size(); ++f) {
        stoppedIn = f;
        if (diff < 1) return diff;
        int32_t value = typeValue(f);
        if (value <= 0) continue;
        for (int32_t k = 0; k < formationNumActiveChars[f]; ++k) {
            Character* c = soldierAt(f, k);
            if (!c) continue;
            int64_t room = int64_t(value) - c->lives;
            if (room < 1) continue;
            int64_t add = std::min(diff, room);
            // The lives count at once; the runners are only for show and carry nothing on arrival.
            c->lives += int32_t(add);
            diff -= add;
            sendRunners(add, c, c->transform()->position(), kFirstRunnerDelay);
            if (diff < 1) return diff;
        }
        for (int32_t s = formationNumActiveChars[f]; s < slotCount(f); ++s) {
            Character* c = soldierAt(f, s);
            if (diff >= value) {
                if (c) c->lives = value;
                formationNumActiveCharsWillBe[f] = s + 1;
                diff -= value;
            } else if (diff >= 1) {
                // The gain stops here; the remainder is shown by runners as well.
                if (c) c->lives = int32_t(diff);
                formationNumActiveCharsWillBe[f] = s + 1;
                return diff;
            } else {
                return diff;
            }
        }
    }
    return diff;
}

// Takes a proportional share from each formation, then the rest from the most valuable type down.
// Losing 5 of 13, with ten soldiers of 1 and one with 3 lives: the ratio 0.38 takes three small
// ones, and the remaining 2 come off the big one, leaving 7 + 1 = 8.
void ArmyControllerDirect::takeLoss(int64_t diff, int64_t cur) {
    // Nothing is shown for a number of 0 or less.
    if (cur <= 0) return;
    double ratio = double(diff) / double(cur);
    // Takes formation f's last shown soldier, or its part of one; true once the loss is spent.
    auto takeLast = [&](size_t f) {
        Character* c = soldierAt(f, formationNumActiveCharsWillBe[f] - 1);
        int64_t lives = c ? c->lives : 0;
        // A soldier whose lives equal the loss leaves whole and the result is false; the loops
        // then end on the spent loss or on the next soldier, which loses 0.
        if (c && lives > diff) {
            c->lives -= int32_t(diff);
            return true;
        }
        diff -= lives;
        formationNumActiveCharsWillBe[f] -= 1;
        return false;
    };
    for (size_t f = 0; f < allFormations.size(); ++f) {
        int32_t shown = formationNumActiveChars[f];
        if (shown <= 0) continue;
        int64_t m = int64_t(std::floor(ratio * double(shown)));
        if (m < 1) continue;
        formationNumActiveCharsWillBe[f] = shown;
        for (int64_t i = 0; i < m && formationNumActiveCharsWillBe[f] > 0; ++i)
            if (takeLast(f)) return;
    }
    for (size_t f = allFormations.size(); f-- > 0 && diff >= 1;)
        while (formationNumActiveCharsWillBe[f] > 0 && diff > 0)
            if (takeLast(f)) return;
}

// Pays out the worth in the largest types that fit: with worths 1 and 8, 19 becomes runners of 8,
// 8, 1, 1 and 1. The type index moves only downwards, as the remaining worth only shrinks.
void ArmyControllerDirect::sendRunners(int64_t worth, Character* receiver, engine::Vec3 target,
                                       float firstDelay) {
    if (allFormations.empty()) return;
    engine::Vec3 home = homePosition();
    int64_t t = int64_t(allFormations.size()) - 1;
    float delay = firstDelay;
    for (int sent = 0; worth >= 1 && sent < kMaxRunnersShown; ++sent) {
        while (t >= 0 && typeValue(size_t(t)) > worth) --t;
        if (t < 0 || typeValue(size_t(t)) <= 0) return;
        size_t type = size_t(t);
        Character* base = type < baseCharacters.size() ? baseCharacters[type].get() : nullptr;
        if (!base) return;
        engine::GameObject* go = engine::Object::instantiate(base->gameObject());
        // Hidden until its delay runs out, when the movement pass activates it.
        go->setActive(false);
        engine::Transform* rt = go->transform();
        rt->setPosition(home + engine::Vec3(engine::Random::range(-2.f, 2.f), 0.f, 0.f));
        rt->setLocalScale(rt->localScale() * allFormations[type]->charactersScale);
        MoveCharacterData record;
        record.transform = rt;
        record.targetPos = target;
        record.targetCharacter = receiver;
        record.destroyOnGotTarget = true;
        record.delay = delay;
        record.speed = charactersChangeMoveSpeed;
        moveCharactersData.push_back(std::move(record));
        delay += kRunnerSpacing;
        worth -= typeValue(type);
    }
}

}  // namespace game
