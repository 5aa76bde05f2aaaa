// CardClickTutorial: the first-time hint over the best card for the player; follows the
// player's first two picks.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class BaseCardsPlayer;
class Card;
struct GameDealData;

class CardClickTutorial : public engine::Cloneable<CardClickTutorial> {
public:
    // How many times the hint has been answered by a pick.
    int32_t timesShowed = 0;
    // The hint has been placed at least once.
    bool isActive = false;
    // Checks let pass before the first placement.
    int32_t delayFrames = 0;
    // The card the hint points at; when the computer takes it, the hint moves on.
    engine::Ref<Card> targetCard;

    struct Scan {
        // Something on the table is still dealt out or flying: no choice yet.
        bool isTableMoving = false;
        // The free card that raises the player's number most; null when none raises it.
        Card* best = nullptr;
    };
    // The card the hint points at in `deal` for `player`.
    static Scan findBestCard(const GameDealData& deal, const BaseCardsPlayer& player);

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;
    // The deal the hint looks at: the table's current deal.
    virtual const GameDealData* currentDeal() const;
    // The side whose turn it is: the table's current mover.
    virtual BaseCardsPlayer* currentMover() const;

private:
    void placementCheck();
    void recheckAfter(float seconds);
    // Shows the hint and starts its animations and particles afresh.
    void show();
    static BaseCardsPlayer* humanPlayer();
};

}  // namespace game
