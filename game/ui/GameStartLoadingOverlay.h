// GameStartLoadingOverlay: the start-up cover that hides the game scene on its first load
// in the process until the ads facade has started.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class GameStartLoadingOverlay : public engine::Cloneable<GameStartLoadingOverlay> {
public:
    bool isDeactivating = false;
    int leftFramesToRem = 2;

    static inline engine::Ref<GameStartLoadingOverlay> current;
    static inline bool IsActive{false};
    static inline bool IsFirstRun{true};

    // Removes the cover two frames later.
    static void Deactivate();

protected:
    void awake() override;
    void update() override;
};

}  // namespace game
