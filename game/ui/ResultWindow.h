// ResultWindow: the shared design of the win and fail windows: a fading window that carries
// one "RestartBtn" and opens at most once per level.
#pragma once

#include "game/ui/FadingWindow.h"

namespace game {

class ResultWindow : public engine::Cloneable<ResultWindow, FadingWindow> {
protected:
    // Set up at creation: hide the window, hook "RestartBtn".
    void setUpWindow();
    // The window's one button ("RestartBtn"): each window says what it does.
    virtual void onActionClick() {}
    // The players' numbers float over the scene and would show around the window: they go.
    void onOpen() override;
};

}  // namespace game
