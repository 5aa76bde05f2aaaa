// ResultWindow: the shared design of the win and fail windows: fades in, carries one
// "RestartBtn", opens at most once per level.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class ResultWindow : public engine::Cloneable<ResultWindow> {
public:
    using Callback = std::function<void()>;

    // The window has been opened; never cleared.
    bool isActive = false;
    Callback closeCallback;
    // A close has started; never cleared.
    bool isClosing = false;

    // Opens once (fading in over 0.3 s real time when asked).
    void activate(bool animateFade, Callback closeCallback);
    // Closes once, then calls the close callback.
    void closeWindow(bool animateFade);

protected:
    // Set up at creation: hide the window, hook "RestartBtn".
    void setUpWindow();
    virtual void onRestartClick() {}

private:
    engine::CanvasGroup* canvasGroup();
    void runCloseCallback();
};

}  // namespace game
