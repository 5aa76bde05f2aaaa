// ResultWindow: the shared design of the win and fail windows: fades in, carries one
// "RestartBtn", opens at most once per level.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace game {

class ResultWindow : public engine::Cloneable<ResultWindow> {
public:
    using Callback = std::function<void()>;

    bool isActive = false;
    Callback closeCallback;
    bool isClosing = false;

    void activate(bool animateFade, Callback closeCallback);
    void closeWindow(bool animateFade);

protected:
    // Set up at creation: hide the window, hook "RestartBtn".
    void setUpWindow();
    virtual void onRestartClick() {}
};

}  // namespace game
