// FadingWindow: a UI window that fades in over 0.3 s of real time when it opens and out when
// it closes, then calls its close callback once. Result windows open once per level; popups
// open again after they have closed.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class FadingWindow : public engine::Cloneable<FadingWindow> {
public:
    using Callback = std::function<void()>;

    // The window is open (for a window that cannot reopen: has been opened).
    bool isActive = false;
    Callback closeCallback;
    bool isClosing = false;

    // Opens (fading in when asked); ignored while open.
    void activate(bool animateFade, Callback closeCallback);
    // Closes, then calls the close callback once; ignored unless open and not closing.
    void closeWindow(bool animateFade);

protected:
    // Whether a closed window can open again: its flags clear once it has closed.
    bool isReopenable = false;
    // Runs as the window opens, once it is shown and before it fades in.
    virtual void onOpen() {}
    engine::CanvasGroup* canvasGroup();

private:
    void finishClose();
    void runCloseCallback();
};

}  // namespace game
