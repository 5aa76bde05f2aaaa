// CoinFlipTutorial: the first-time hint over the coin flip; hidden when the coin spins.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CoinFlipTutorial : public engine::Cloneable<CoinFlipTutorial> {
public:
    // The hint has been shown in this scene.
    bool isActive = false;

protected:
    void start() override;
    void update() override;

private:
    void showCheck();
};

}  // namespace game
