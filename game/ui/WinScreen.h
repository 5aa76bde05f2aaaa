// WinScreen: the window after a won level; its "RestartBtn" goes on to the next level.
#pragma once

#include "game/ui/ResultWindow.h"

namespace game {

class WinScreen : public engine::Cloneable<WinScreen, ResultWindow> {
public:
    static inline engine::Ref<WinScreen> current;
    static void Activate(bool animateFade, Callback closeCallback);
    static void Close(bool animateFade);
    static bool IsActive();

protected:
    void awake() override;
    void onActionClick() override { goToNextLevel(); }

private:
    // The level counter has already moved on: reloading the game scene plays the next level,
    // with the world map over it.
    void goToNextLevel();
};

}  // namespace game
