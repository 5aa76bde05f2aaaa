// Card: one pickable card of the duel table. Parses its operation text, shows one of five
// faces with a label, knows which cards lie on top of it, and applies its arithmetic.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

class BaseCardsPlayer;
class CardSetCont;

// The change a card would make: for the player who uses it and for that player's opponent.
struct CardUseData {
    int32_t turnPlayerAddNumber = 0;
    int32_t opponentAddNumber = 0;
};

class Card : public engine::Cloneable<Card> {
public:
    engine::Ref<CardSetCont> goodCardSet;
    engine::Ref<CardSetCont> badCardSet;
    engine::Ref<CardSetCont> unknownCardSet;
    engine::Ref<CardSetCont> stealCardSet;
    engine::Ref<CardSetCont> extraMovesCardSet;
    engine::Ref<CardSetCont> curCardSet;
    std::vector<engine::Ref<CardSetCont>> allCardsSetConts;

    // Written by the deal table.
    std::string operation;
    int32_t depth = 0;
    std::vector<engine::Ref<Card>> blockCards;
    int32_t dealIdx = 0;
    engine::Vec3 dealPos{0.f};
    engine::Quat dealRot{1.f, 0.f, 0.f, 0.f};

    // Read by everyone, written by the card.
    bool dealt() const { return isDealt; }
    bool used() const { return isUsed; }
    bool isSteal() const { return steal; }
    bool isPercOperation() const { return percOperation; }
    bool isUnknown() const { return unknown; }
    bool isExtraMoves() const { return extraMoves; }
    bool isGoodOperation() const { return goodOperation; }
    int32_t operationNumber() const { return number; }
    int32_t gridX() const { return cellX; }
    int32_t gridY() const { return cellY; }
    bool inited() const { return isInited; }

    void init();
    void setOperation(const std::string& text);
    void setGridPos(int32_t gridX, int32_t gridY);
    // At least one card of blockCards exists and is not used.
    bool isBlocked() const;
    bool canBeUsed() const;
    void onDealt();
    void onOtherCardUse();
    void revealUnknown();
    CardUseData calculateCardUseData(const BaseCardsPlayer* turnPlayer) const;
    void use(BaseCardsPlayer* player);
    // Whether a card of one deal on layer `upperDepth` in cell (upperX, upperY) lies on top
    // of the card on `lowerDepth` in (lowerX, lowerY): a higher layer, a neighbouring cell.
    static bool liesOnTop(int32_t upperDepth, int32_t upperX, int32_t upperY, int32_t lowerDepth, int32_t lowerX,
                          int32_t lowerY);

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;

private:
    void refreshBlockedLook();
    void playUseSound(const CardUseData& change) const;

    bool isDealt = false;
    bool isUsed = false;
    bool steal = false;
    bool percOperation = false;
    bool unknown = false;
    bool extraMoves = false;
    bool goodOperation = false;
    int32_t number = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    bool isInited = false;
};

}  // namespace game
