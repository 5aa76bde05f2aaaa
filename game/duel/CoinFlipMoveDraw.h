// CoinFlipMoveDraw: the coin flip that decides who moves first. The player calls heads or
// tails, a coin spins, the result shows, then the level starts with the winner moving.
// The level data's firstMove can fix the outcome; level 1 skips the flip.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace game {

class CoinFlipMoveDraw : public engine::Cloneable<CoinFlipMoveDraw> {
public:
    static inline engine::Ref<CoinFlipMoveDraw> current;

    // Flip progress (0 to 1) to spin progress (0 to 1); must map 0 to 0 and 1 to 1.
    engine::tween::AnimationCurve easeCurve{
        {0.f, 0.f, 0.f, 1.f}, {0.5f, 0.5f, 0.53f, 0.53f}, {1.f, 1.f, 1.f, 0.f}};
    // Found at creation, each only when active then.
    engine::Ref<engine::Canvas> overlay;
    engine::Ref<engine::GameObject> coinCont;
    engine::Ref<engine::GameObject> heads;
    engine::Ref<engine::GameObject> tails;
    engine::Ref<engine::GameObject> coin3D;
    engine::Vec3 initCoin3DLPos{0.f};
    engine::Quat initCoin3DLRot{1.f, 0.f, 0.f, 0.f};
    engine::Vec3 initCoin3DLSc{1.f};
    // The "?" of the overlay's "CoinSlot" under the flat coin, if any: hidden once the coin
    // shows, so that it does not show through the coin as the overlay fades.
    engine::Ref<engine::GameObject> coinSlotMark;
    engine::Ref<engine::GameObject> winInform;
    engine::Ref<engine::GameObject> loseInform;
    engine::Ref<engine::Button> headsBtn;
    engine::Ref<engine::Button> tailsBtn;
    // The draw has not finished.
    bool isActive = true;
    bool headsSelected = false;
    engine::Vec3 initCoinContLocScale{1.f};
    bool checkedFirstLevel = false;
    // The face shown when the spin starts.
    bool startFlipIsHeads = false;
    // Half-turns of the spin.
    int32_t numFlips = 0;
    // Set when the spin ends: the coin landed on the player's call.
    bool isPlayerWinner = false;

    bool isFlipping() const { return flipping; }
    // Shown, and the player has not called yet.
    bool isWaitingForCall() const { return isActive && !isCalled && !flipping; }
    // The start face after an even number of half-turns, the other one after an odd number.
    bool finalFaceIsHeads() const { return (numFlips % 2 == 0) == startFlipIsHeads; }

    void onHeadsBtnClick();
    void onTailsBtnClick();
    void startFlipping();
    void updateFlip(float t);
    void onFlippingEnd();

protected:
    void awake() override;
    void lateUpdate() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void onCall(bool isHeads);
    // Starts the level with the winner of the draw moving first.
    static void startLevel(bool firstMoveIsPlayer);

    bool flipping = false;
    bool isCalled = false;
};

}  // namespace game
