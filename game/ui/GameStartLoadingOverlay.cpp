/*
 * Keeps the first cover of the process up and destroys those that wake later, using static flags
 * that outlive scene loads. Deactivate only marks the cover; update() then counts down and removes
 * it.
 */
#include "game/ui/GameStartLoadingOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"

namespace game {

namespace {
// IsFirstRun has to return to true here, or the next run's first cover would destroy itself.
engine::ProcessState::Registrar resetCover([] {
    GameStartLoadingOverlay::current = nullptr;
    GameStartLoadingOverlay::IsActive = false;
    GameStartLoadingOverlay::IsFirstRun = true;
});
}  // namespace

void GameStartLoadingOverlay::awake() {
    if (IsFirstRun) {
        IsFirstRun = false;
        current = this;
        IsActive = true;
        return;
    }
    // A reload of the game scene: the game is already up, nothing to hide.
    IsActive = false;
    engine::Object::destroy(gameObject());
}

void GameStartLoadingOverlay::Deactivate() {
    GameStartLoadingOverlay* cover = current.get();
    if (!cover || !IsActive || cover->isDeactivating) return;
    cover->isDeactivating = true;
}

void GameStartLoadingOverlay::update() {
    if (!isDeactivating) return;
    // Starting from 2, the first update after Deactivate leaves 1 and returns; the second reaches
    // 0 and removes the cover.
    if (--leftFramesToRem > 0) return;
    isDeactivating = false;
    IsActive = false;
    gameObject()->setActive(false);
    engine::Object::destroy(gameObject());
}

}  // namespace game
