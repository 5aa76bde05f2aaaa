// MapHex: one hex of the world map. Shows one of four states, stores it under its saveID,
// unlocks its neighbours when completed, and plays the state flip and the click bounce.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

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
    std::vector<engine::Ref<engine::Collider>> clickColliders;
    bool isRestoreSaveOperation = false;
    bool isClickAnim = false;

    // Every hex that exists, in creation order.
    static inline std::vector<engine::Ref<MapHex>> AllMapHexes;

    bool initFromSave();
    virtual void setAvailable(bool force);
    virtual void unlock(bool force);
    virtual void setComplete(bool force);
    virtual void onClick();
    virtual void animateClick(std::function<void()> onClickAnimEnd);
    static bool isAnyMapHexAnimatingClick();
    void clearSaves();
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
    bool registered = false;
};

}  // namespace game
