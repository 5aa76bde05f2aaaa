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

    // World position of "CardsPos", or of the move indicator without one.
    engine::Vec3 cardsPos() const;
    float curCardOffset() const { return 0.15f; }

    virtual void init(int32_t startNumber, BaseCardsPlayer* opponentPlayer);
    virtual void onPlayerTurnStarted(BaseCardsPlayer* player);
    virtual void useCard(Card* card);
    virtual void onUsedCardArrived(Card* card);
    virtual void onCardCollected(Card* card);
    virtual void makeMove();
    virtual void onCardChoose(Card* card);
    virtual void onNumberChanged();
    virtual void addNumber(int32_t addNumber);

protected:
    void awake() override;
    void remapRefs(engine::RefRemap& map) override;
};

}  // namespace game
