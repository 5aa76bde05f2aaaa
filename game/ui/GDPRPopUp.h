// GDPRPopUp: the privacy consent popup: two buttons that open the privacy-policy page and
// an accept button that closes it.
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
}

namespace game {

class GDPRPopUp : public engine::Cloneable<GDPRPopUp> {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::Button> acceptBtn;
    // The popup is open; cleared when it has closed, so it can open again.
    bool isActive = false;
    Callback closeCallback;
    bool isClosing = false;

    static inline engine::Ref<GDPRPopUp> current;
    static void Activate(bool animateFade, Callback closeCallback);
    static void Close(bool animateFade);
    static bool IsActive();

    // Opens (fading in over 0.3 s real time when asked); ignored while open.
    void activate(bool animateFade, Callback closeCallback);
    // Closes, then calls the close callback once; ignored unless open and not closing.
    void closeWindow(bool animateFade);

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
