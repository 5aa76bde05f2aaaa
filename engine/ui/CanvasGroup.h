// CanvasGroup: alpha, interaction and pointer blocking for everything below its object
// (itself included). Nested groups combine: alphas multiply, and any group that forbids
// interaction or blocking wins, unless a group ignores the groups above it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    CanvasGroup() { ticks = false; }

    float alpha() const { return groupAlpha; }
    void setAlpha(float value) { groupAlpha = math::clamp01(value); }
    // Buttons below can be used.
    bool interactable() const { return isInteractableFlag; }
    void setInteractable(bool value) { isInteractableFlag = value; }
    // Graphics below can be hit by the pointer; when off the pointer passes through them.
    bool blocksRaycasts() const { return isBlockingRaycasts; }
    void setBlocksRaycasts(bool value) { isBlockingRaycasts = value; }
    // Groups above this one have no effect below it.
    bool ignoreParentGroups() const { return isIgnoringParentGroups; }
    void setIgnoreParentGroups(bool value) { isIgnoringParentGroups = value; }

private:
    float groupAlpha = 1.f;
    bool isInteractableFlag = true;
    bool isBlockingRaycasts = true;
    bool isIgnoringParentGroups = false;
};

}  // namespace engine
