/*
 * Keeps a hex's flags, its visible state child and its stored value in step. Each state change
 * first returns if it has already happened, then sets the flags, swaps the children, stores the
 * value and, unless forced, plays a flip between the two looks. Restoring goes through the same
 * methods with storing turned off. Completing a hex also unlocks its neighbours, which is how
 * progress spreads over the map.
 */
#include "game/services/GameSounds.h"
#include "game/map/MapHex.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/StoredSettings.h"
#include "engine/tween/TweenEngine.h"
#include "game/common/MapSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/level/GameController.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapHexesArea.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetStatics([] { MapHex::AllMapHexes.clear(); });

void setShown(const engine::Ref<engine::GameObject>& state, bool shown) {
    if (state) state->setActive(shown);
}
}  // namespace

void MapHex::awake() {
    AllMapHexes.emplace_back(this);
    registered = true;
    changeContsAnimSeq = {};
    isClickAnim = false;

    engine::GameObject* go = gameObject();
    completeState = SceneObjectHelper::getChildByName(go, MapSceneNames::kCompleteState);
    unlockedState = SceneObjectHelper::getChildByName(go, MapSceneNames::kUnlockedState);
    lockedState = SceneObjectHelper::getChildByName(go, MapSceneNames::kLockedState);
    unavailableState = SceneObjectHelper::getChildByName(go, MapSceneNames::kUnavailableState);

    clickColliders.clear();
    for (engine::Collider* c : go->getComponents<engine::Collider>())
        if (c->isTrigger()) clickColliders.emplace_back(c);

    // Until a stored state or a later call changes it, the hex looks unavailable.
    showStates(false, false, false, true);

    hexesArea = nullptr;
    // The nearest ancestor with an area wins; hexesArea stays null when there is none.
    for (engine::Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* area = t->gameObject()->getComponent<MapHexesArea>()) {
            hexesArea = area;
            break;
        }
    }
}

void MapHex::onDestroy() {
    if (!registered) return;
    registered = false;
    // Dead references left by other hexes are dropped in the same pass.
    std::erase_if(AllMapHexes, [this](const engine::Ref<MapHex>& h) { return !h || h.get() == this; });
}

void MapHex::showStates(bool complete, bool unlocked, bool locked, bool unavailable) {
    setShown(completeState, complete);
    setShown(unlockedState, unlocked);
    setShown(lockedState, locked);
    setShown(unavailableState, unavailable);
}

void MapHex::store(MapHexSaveState state) {
    if (isRestoreSaveOperation) return;
    engine::StoredSettings::setInt(saveID, int(state));
    GameMapsManager::saveSoon();
}

bool MapHex::initFromSave() {
    // A missing key reads as -1, the same as Unavailable, so both mean nothing to restore. A
    // stored 1 runs unlock(true), which sets the flags and the look without writing.
    int stored = engine::StoredSettings::getInt(saveID, int(MapHexSaveState::Unavailable));
    if (stored == int(MapHexSaveState::Unavailable)) return false;
    // Without this flag, restoring a complete hex would unlock a neighbour not yet restored and
    // overwrite that neighbour's stored 2 with 1.
    isRestoreSaveOperation = true;
    switch (stored) {
        case int(MapHexSaveState::Complete):
            setComplete(true);
            break;
        case int(MapHexSaveState::Unlocked):
            unlock(true);
            break;
        case int(MapHexSaveState::Locked):
            setAvailable(true);
            break;
        default:
            // An unknown value counts as stored for the area but changes nothing here.
            break;
    }
    isRestoreSaveOperation = false;
    return true;
}

void MapHex::setAvailable(bool force) {
    if (isAvailable) return;
    isAvailable = true;
    // A scenery hex keeps its unavailable look here and in unlock; its picture changes only on
    // completion.
    if (isFightHex) {
        setShown(unlockedState, !isLocked);
        setShown(lockedState, isLocked);
        setShown(completeState, false);
        setShown(unavailableState, false);
    }
    store(MapHexSaveState::Locked);
    if (!force && isFightHex)
        startChangeContainersAnim(unavailableState.get(), isLocked ? lockedState.get() : unlockedState.get());
}

void MapHex::unlock(bool force) {
    if (!isLocked) return;
    isLocked = false;
    // A hex can be unlocked without having been available first. Setting this too makes a later
    // setAvailable return early instead of storing 0 over the 1.
    isAvailable = true;
    if (isFightHex) showStates(false, true, false, false);
    store(MapHexSaveState::Unlocked);
    if (!force && isFightHex) {
        GameSounds::Play(GameSounds::kHexUnlock);
        startChangeContainersAnim(lockedState.get(), unlockedState.get());
    }
}

void MapHex::setComplete(bool force) {
    if (isComplete) return;
    isComplete = true;
    isAvailable = true;
    // With the lock cleared, a neighbour that lists this hex can't unlock it again and store 1
    // over the 2.
    isLocked = false;
    showStates(true, false, false, false);
    if (!isRestoreSaveOperation) {
        for (const auto& hex : nextMapHexes)
            if (hex) hex->unlock(false);
        store(MapHexSaveState::Complete);
    }
    // Here force skips just this hex's flip; the neighbours above still unlock with theirs.
    if (!force) startChangeContainersAnim(unlockedState.get(), completeState.get());
}

void MapHex::onClick() {
    if (!GameController::current) return;
    GameMap::curActiveMapHexSaveID = saveID;
    animateClick([] { GameMapsManager::Close(); });
}

void MapHex::animateClick(std::function<void()> onClickAnimEnd) {
    // The bounce ends at the height read when it starts, so a second one begun in mid-air would
    // take a wrong height as the resting place.
    if (isClickAnim) return;
    isClickAnim = true;
    completeFlip();
    engine::Transform* t = transform();
    engine::Ref<MapHex> self(this);
    engine::tween::moveY(t, t->position().y, 0.4f)
        .from(-4.f)
        .setEase(engine::tween::Ease::OutBack)
        .onComplete([self, onClickAnimEnd = std::move(onClickAnimEnd)] {
            if (self) self->isClickAnim = false;
            if (onClickAnimEnd) onClickAnimEnd();
        });
}

void MapHex::shakeLocked() {
    engine::Transform* t = transform();
    // A tap during a shake or bounce is ignored, so the punch starts from the resting position.
    if (engine::tween::isTweening(t)) return;
    engine::tween::punchPosition(t, engine::Vec3(0.35f, 0.f, 0.f), 0.4f, 8, 1.f);
}

bool MapHex::isAnyMapHexAnimatingClick() {
    return std::any_of(AllMapHexes.begin(), AllMapHexes.end(),
                       [](const engine::Ref<MapHex>& h) { return h && h->isClickAnim; });
}

void MapHex::clearSaves() {
    // Only the stored value goes; the flags in memory stay, and the next initFromSave returns
    // false.
    engine::StoredSettings::deleteKey(saveID);
    GameMapsManager::saveSoon();
}

bool MapHex::isFlipping() const {
    return changeContsAnimSeq.isActive();
}

void MapHex::completeFlip() {
    // Completing with callbacks runs the flip's onComplete, which restores the poses and hides the
    // old look; a plain stop would leave both children half turned.
    if (changeContsAnimSeq.isActive()) changeContsAnimSeq.complete(true);
    changeContsAnimSeq = {};
}

void MapHex::startChangeContainersAnim(engine::GameObject* c1, engine::GameObject* c2) {
    // This must come before the poses are read below, or a running flip's half-turned values would
    // be saved as the resting ones.
    completeFlip();
    if (!c1 || !c2) return;
    engine::Transform* t1 = c1->transform();
    engine::Transform* t2 = c2->transform();
    const engine::Quat rot1 = t1->localRotation(), rot2 = t2->localRotation();
    const engine::Vec3 scale1 = t1->localScale(), scale2 = t2->localScale();

    // The new look starts almost flat and turned by 180 degrees, so the -180 turn brings it back
    // upright while it grows. The old look, hidden by the state change, is switched on again to
    // shrink away.
    t2->setLocalScale({scale2.x, 0.0001f, scale2.z});
    c1->setActive(true);
    c2->setActive(true);
    t2->rotate(engine::Vec3(180.f, 0.f, 0.f), engine::Space::Self);

    // Gives 0.455 to 0.595 seconds, so hexes that unlock together don't turn in lockstep.
    const float d = engine::Random::range(0.65f, 0.85f) * 0.7f;
    using engine::tween::Ease;
    using engine::tween::RotateMode;
    engine::Ref<engine::GameObject> from(c1), to(c2);
    changeContsAnimSeq = engine::tween::sequence();
    changeContsAnimSeq
        .insert(0.f, engine::tween::localRotate(t1, {-180.f, 0.f, 0.f}, d, RotateMode::LocalAxisAdd))
        .insert(0.f, engine::tween::localRotate(t2, {-180.f, 0.f, 0.f}, d, RotateMode::LocalAxisAdd))
        .insert(0.f, engine::tween::scaleY(t1, 0.f, d).setEase(Ease::OutBack))
        .insert(0.f, engine::tween::scaleY(t2, scale2.y, d).setEase(Ease::OutBack))
        .setEase(Ease::InOutSine)
        .setTarget(this)
        .onComplete([from, to, rot1, rot2, scale1, scale2] {
            // The old look ends at height 0; its pose is restored so that it appears whole if
            // shown again.
            if (from) {
                from->transform()->setLocalRotation(rot1);
                from->transform()->setLocalScale(scale1);
            }
            if (to) {
                to->transform()->setLocalRotation(rot2);
                to->transform()->setLocalScale(scale2);
            }
            if (from) from->setActive(false);
        });
}

void MapHex::remapRefs(engine::RefRemap& map) {
    map(nextMapHexes);
    map(hexesArea);
    map(completeState);
    map(unlockedState);
    map(lockedState);
    map(unavailableState);
    map(clickColliders);
}

}  // namespace game
