// MapHex: one hex of the world map. Shows one of four states, stores it under its saveID,
// unlocks its neighbours when completed, and plays the state flip and the click bounce.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Collider;
}

namespace game {

class MapHexesArea;

enum class MapHexSaveState : int32_t { Unavailable = -1, Locked = 0, Unlocked = 1, Complete = 2 };

class MapHex : public engine::Cloneable<MapHex> {
public:
    bool isFightHex = false;
    std::vector<engine::Ref<MapHex>> nextMapHexes;
    std::string saveID;
    engine::Ref<MapHexesArea> hexesArea;
    engine::Ref<engine::GameObject> completeState;
    engine::Ref<engine::GameObject> unlockedState;
    engine::Ref<engine::GameObject> lockedState;
    engine::Ref<engine::GameObject> unavailableState;
    bool isComplete = false;
    bool isLocked = true;
    bool isAvailable = false;
    // The trigger colliders of the hex's own object; the map casts clicks against them.
    std::vector<engine::Ref<engine::Collider>> clickColliders;
    // Set while a stored state is applied: nothing is written and no neighbour unlocks.
    bool isRestoreSaveOperation = false;
    bool isClickAnim = false;
    // The running state flip, if any.
    engine::tween::Sequence changeContsAnimSeq;

    // Every hex that exists, in creation order.
    static inline std::vector<engine::Ref<MapHex>> AllMapHexes;

    // Applies the stored state; false when nothing is stored.
    bool initFromSave();
    // `force` skips the flip animation (restores, areas that open by themselves at load).
    virtual void setAvailable(bool force);
    virtual void unlock(bool force);
    virtual void setComplete(bool force);
    // A click routed here by the map: makes this the level's hex and closes the map after the bounce.
    virtual void onClick();
    // The click bounce; a call while one runs is ignored (its callback never runs).
    virtual void animateClick(std::function<void()> onClickAnimEnd);
    // A short sideways shake: the answer to a tap on a hex that cannot be played yet.
    void shakeLocked();
    static bool isAnyMapHexAnimatingClick();
    void clearSaves();
    // The flip from the state child `c1` to `c2`; a running flip jumps to its end first.
    void startChangeContainersAnim(engine::GameObject* c1, engine::GameObject* c2);
    // A state flip is running.
    bool isFlipping() const;
    // Jumps a running flip to its end.
    void completeFlip();

protected:
    void awake() override;
    void onDestroy() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    // Writes the state under saveID, unless a stored state is being applied.
    void store(MapHexSaveState state);
    void showStates(bool complete, bool unlocked, bool locked, bool unavailable);

    bool registered = false;
};

}  // namespace game
