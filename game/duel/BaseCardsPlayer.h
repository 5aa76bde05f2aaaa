// BaseCardsPlayer: one side of the duel. Holds the side's number (shown as its army),
// knows its opponent, shows the turn indicator and flies picked cards to a pile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class TextMesh;
}

namespace game {

class Card;

// How the side's number is written: groups of three digits joined by a space.
struct NumberCulture {
    std::string groupSeparator = " ";
    std::string decimalSeparator = ".";
    int groupSize = 3;
};

class BaseCardsPlayer : public engine::Cloneable<BaseCardsPlayer> {
public:
    // Changes only through init() and addNumber(); armies poll it.
    int32_t number = 0;
    engine::Ref<BaseCardsPlayer> opponent;
    bool isPlayer = false;
    engine::Ref<engine::TextMesh> numberTF;
    engine::Ref<engine::GameObject> moveIndicator;
    engine::Ref<engine::GameObject> moveIndicatorLineHighlighter;
    engine::Ref<engine::Transform> cardsPosTr;
    std::vector<engine::Ref<Card>> collectedCards;
    NumberCulture culture;

    // World position of "CardsPos", or of the move indicator without one.
    engine::Vec3 cardsPos() const;
    float curCardOffset() const { return 0.15f; }

    virtual void init(int32_t startNumber, BaseCardsPlayer* opponentPlayer);
    // Shows the move indicator when `player` is this side.
    virtual void onPlayerTurnStarted(BaseCardsPlayer* player);
    // Flies a picked card to the pile of the side it is for and applies it on landing.
    virtual void useCard(Card* card);
    virtual void onUsedCardArrived(Card* card);
    virtual void onCardCollected(Card* card);
    virtual void makeMove();
    // Applies the card for this side at once, without a flight.
    virtual void onCardChoose(Card* card);
    virtual void onNumberChanged();
    // A change of 0 does nothing; sums stay inside the 32-bit range.
    virtual void addNumber(int32_t addNumber);

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
