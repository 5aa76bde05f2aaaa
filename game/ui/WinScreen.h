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
    void onActionClick() override;
};

}  // namespace game
