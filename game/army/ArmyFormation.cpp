/*
 * Places a formation's slots in world space and fills each with a hidden soldier. init() does its
 * work once: it takes the slots from marker children or from computeLineLayout(), then clones the
 * template into them. slotPoses and soldiers share one index, so soldier i belongs to slot i.
 * Later calls show, start or question the soldiers by walking that list, skipping empty entries.
 * After startFight() the fixed step passes its time to those that are alive.
 */
#include "game/army/ArmyFormation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/army/ArmyController.h"
#include "game/army/Character.h"

namespace game {

void ArmyFormation::init(Character* baseCharacter) {
    if (inited) return;
    inited = true;
    engine::Transform* t = transform();
    int count = std::max(0, numCharacters);
    // Children count as markers only when there is exactly one per slot; with any other number
    // they are ignored and the line layout is used.
    if (count > 0 && t->childCount() == count) {
        slotPoses.clear();
        for (int i = 0; i < count; ++i) slotPoses.push_back(t->transformPoint(t->child(i)->localPosition()));
    } else {
        computeLineLayout();
    }

    // Every slot gets an entry even without a template, so both lists keep the same length.
    soldiers.assign(size_t(count), nullptr);
    if (!baseCharacter) return;
    engine::Transform* army = t->parent();
    std::string prefix = "Char_" + (army ? army->gameObject()->name() : std::string()) + "_" +
                         std::to_string(formationIndex) + "_";
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Object::instantiate(baseCharacter->gameObject());
        engine::Transform* st = go->transform();
        st->setPosition(slotPoses[size_t(i)]);
        st->setLocalScale(st->localScale() * charactersScale);
        // Runs the soldier's creation step, which takes the scaled size as its rest scale.
        go->setActive(true);
        go->setActive(false);
        go->setName(prefix + std::to_string(i));
        soldiers[size_t(i)] = go->getComponent<Character>();
    }
}

void ArmyFormation::computeLineLayout() {
    int count = std::max(0, numCharacters);
    slotPoses.assign(size_t(count), engine::Vec3(0.f));
    numInLines.clear();
    if (count == 0) return;
    // Authored data keeps 1 <= numLines <= numCharacters; anything else would divide by zero.
    int lines = std::clamp(numLines, 1, count);

    ArmyController* army = getComponentInParent<ArmyController>(true);
    bool isPlayerSide = !army || army->isPlayer;
    float dir = isPlayerSide ? 1.f : -1.f;
    auto lineOffset = [&](int k) { return k % 2 != 0 ? 0.f : dir * gap * 0.5f; };

    // 50 slots in 3 lines give 16, 17 and 17: 50 / 3 is rounded down, then the 34 left are split
    // over 2 lines, and the last 17 go to the third.
    int k = int(std::floor(float(count) / float(lines)));
    numInLines.push_back(k);
    float xOff = lineOffset(k);
    float z = dir * linesGap * float(lines - 1) * 0.5f;
    float lineStep = isPlayerSide ? -linesGap : linesGap;
    int linesDone = 0;
    int d = 0;
    const engine::Transform* t = transform();
    for (int j = 0; j < count; ++j) {
        // d is the place within the line and f its distance from the centre in gaps: d = 0, 1, 2,
        // 3 gives f = 0, 1, 1, 2, on alternating sides. With a gap of 1.2, a player line of 4
        // stands at x = 0.6, -0.6, 1.8, -1.8.
        int f = int(std::floor(float(d) * 0.5f + 0.5f));
        float x = d % 2 == 0 ? xOff + dir * gap * float(f) : xOff - dir * gap * float(f);
        slotPoses[size_t(j)] = t->transformPoint(engine::Vec3(x, 0.f, z));
        --k;
        if (k > 0) {
            ++d;
            continue;
        }
        ++linesDone;
        int left = count - j - 1;
        if (left != 0) {
            k = left / std::max(1, lines - linesDone);
            numInLines.push_back(k);
        }
        z += lineStep;
        d = 0;
        xOff = lineOffset(k);
    }
}

engine::Vec3 ArmyFormation::getPlacePosition(int idx) const {
    if (idx < 0 || size_t(idx) >= slotPoses.size()) return engine::Vec3(0.f);
    return slotPoses[size_t(idx)];
}

void ArmyFormation::setForceNumActiveCharacters(int num) {
    for (size_t i = 0; i < soldiers.size(); ++i)
        if (Character* c = soldiers[i].get()) c->gameObject()->setActive(int(i) < num);
}

bool ArmyFormation::hasAliveCharacters() const {
    return std::any_of(soldiers.begin(), soldiers.end(),
                       [](const engine::Ref<Character>& c) { return c && c->isAlive(); });
}

void ArmyFormation::startCharactersCheers() {
    for (const auto& c : soldiers)
        if (c && c->isAlive()) c->startCheers();
}

void ArmyFormation::startFight() {
    isFightStarted = true;
}

void ArmyFormation::fixedUpdate() {
    if (!isFightStarted) return;
    float dt = engine::Time::fixedDeltaTime();
    for (const auto& c : soldiers)
        if (c && c->isAlive()) c->updateMove(dt);
}

void ArmyFormation::remapRefs(engine::RefRemap& map) {
    map(soldiers);
}

}  // namespace game
