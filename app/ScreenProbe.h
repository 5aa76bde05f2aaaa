// ScreenProbe: what a person could tap right now, found the way they would see it: the consent
// popup's accept button, the coin call and the cards free to pick while it is the player's move. The bot taps them; the
// browser page reports them to the scripts that test it.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Button;
class Camera;
}
namespace game {
class Card;
}

namespace app {

class ScreenProbe {
public:
    // The centre of a UI element on screen (pixels, origin bottom-left), when it is shown and
    // can be pressed.
    static std::optional<engine::Vec2> buttonPoint(const engine::Button* button);
    // The accept button of the consent popup of a first start, while it is shown.
    static std::optional<engine::Vec2> consentAccept();
    // The heads call of the coin flip, while it waits for one.
    static std::optional<engine::Vec2> coinCall();
    // The cards of the current deal the player may take now; empty unless it is the player's
    // move and the camera is at rest.
    static std::vector<game::Card*> pickableCards();
    // Where `world` shows through `camera`, when it is in front of it and on screen.
    static std::optional<engine::Vec2> screenPoint(const engine::Camera& camera, const engine::Vec3& world);
    // Where a card shows through the main camera, when it does.
    static std::optional<engine::Vec2> cardPoint(const game::Card* card);
};

}  // namespace app
