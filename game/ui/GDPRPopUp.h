// GDPRPopUp: the privacy consent popup: two buttons that open the privacy-policy page and
// an accept button that stores the consent marker ("GDPRSET" = "OK") and closes it. The start
// screen opens it at every start until it has been accepted.
#pragma once

#include "game/ui/FadingWindow.h"

namespace engine {
class Button;
}

namespace game {

class GDPRPopUp : public engine::Cloneable<GDPRPopUp, FadingWindow> {
public:
    GDPRPopUp() { isReopenable = true; }

    engine::Ref<engine::Button> acceptBtn;

    static inline engine::Ref<GDPRPopUp> current;
    static void Activate(bool animateFade, Callback closeCallback);
    static void Close(bool animateFade);
    static bool IsActive();
    // Whether the player has accepted: the stored consent marker is "OK".
    static bool IsConsentStored();

    static constexpr const char* kConsentKey = "GDPRSET";
    static constexpr const char* kConsentAccepted = "OK";

protected:
    void awake() override;
    void onOpen() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
