// CardPlayer: the human side. Flies the main camera to the move view and picks the card
// the pointer touches.
#pragma once

#include "game/duel/BaseCardsPlayer.h"

namespace engine {
class Camera;
}

namespace game {

class CardPlayer : public engine::Cloneable<CardPlayer, BaseCardsPlayer> {
public:
    static inline engine::Ref<CardPlayer> current;

    bool waitsMove = false;
    engine::Ref<engine::Camera> playerMoveCamera;
    // Extra field of view for screens narrower than 9:16.
    float addonFOV = 0.f;
    engine::Vec3 wasCameraPos{0.f};
    float wasCameraFOV = 60.f;
    engine::Quat wasCameraRot{1.f, 0.f, 0.f, 0.f};
    bool isCameraAnim = false;
    bool isPlayerCamera = false;
    // The free card under the pointer while the player is to move: it stands raised and a
    // little larger, so a mouse or finger over it gives a sign before the pick.
    engine::Ref<Card> hoveredCard;
    static constexpr float kHoverScale = 1.08f;
    static constexpr float kHoverLift = 0.6f;

    bool isBusy() const { return isCameraAnim; }
    // A current human player exists and its camera is moving.
    static bool IsCameraMoving();

    void makeMove() override;
    void onUsedCardArrived(Card* card) override;
    // Flies the main camera to the "PlayerMoveCamera" pose; touches wait until it is there.
    virtual void setCamera();
    // Flies the main camera back to where it was before setCamera().
    virtual void restoreCamera();
    // The free card of the current deal nearest along the ray from the main camera through
    // `screenPoint` (pixels), or none.
    Card* pickCard(engine::Vec2 screenPoint) const;

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void flyCamera(const engine::Vec3& pos, const engine::Quat& rot, float fov);
    void updateHover();
    void setHovered(Card* card);
};

}  // namespace game
