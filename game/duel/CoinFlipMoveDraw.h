// CoinFlipMoveDraw: the coin flip that decides who moves first. The player calls heads or
// tails, a coin spins, the result shows, then the level starts with the winner moving.
// The level data's firstMove can fix the outcome; level 1 skips the flip.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
}

namespace game {

class CoinFlipMoveDraw : public engine::Cloneable<CoinFlipMoveDraw> {
public:
    static inline engine::Ref<CoinFlipMoveDraw> current;

    engine::Ref<engine::GameObject> coinCont;
    engine::Ref<engine::GameObject> heads;
    engine::Ref<engine::GameObject> tails;
    engine::Ref<engine::GameObject> coin3D;
    engine::Vec3 initCoin3DLPos{0.f};
    engine::Quat initCoin3DLRot{1.f, 0.f, 0.f, 0.f};
    engine::Vec3 initCoin3DLSc{1.f};
    engine::Ref<engine::GameObject> winInform;
    engine::Ref<engine::GameObject> loseInform;
    engine::Ref<engine::Button> headsBtn;
    engine::Ref<engine::Button> tailsBtn;
    bool isActive = true;
    bool headsSelected = false;
    engine::Vec3 initCoinContLocScale{1.f};
    bool checkedFirstLevel = false;
    bool startFlipIsHeads = false;
    int32_t numFlips = 0;

    bool isFlipping() const { return flipping; }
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
    bool flipping = false;
};

}  // namespace game
