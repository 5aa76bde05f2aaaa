// FailScreen: the window after a lost level; its "RestartBtn" plays the same level again.
#pragma once

#include "game/ui/ResultWindow.h"

namespace game {

class FailScreen : public engine::Cloneable<FailScreen, ResultWindow> {
public:
    static inline engine::Ref<FailScreen> current;
    static void Activate(bool animateFade, Callback closeCallback);
    static void Close(bool animateFade);
    static bool IsActive();

protected:
    void awake() override;
    void onActionClick() override;
};

}  // namespace game
