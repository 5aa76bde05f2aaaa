// GameStartLoadingOverlay: the start-up cover that hides the game scene on its first load
// in the process until the ads facade has started.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class GameStartLoadingOverlay : public engine::Cloneable<GameStartLoadingOverlay> {
public:
    bool isDeactivating = false;
    // Frames left before the cover goes, once deactivating.
    int leftFramesToRem = 2;

    // The first cover of the process; later ones (reloads of the game scene) remove themselves.
    static inline engine::Ref<GameStartLoadingOverlay> current;
    // The cover is up.
    static inline bool IsActive{false};
    static inline bool IsFirstRun{true};

    // Removes the cover two frames later.
    static void Deactivate();

protected:
    void awake() override;
    void update() override;
};

}  // namespace game
