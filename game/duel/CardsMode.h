// CardsMode: the duel's referee and table. Lays out every deal of the level at creation,
// deals one deal at a time, hands the move to the side whose turn it is, waits for the
// armies to rest after each card, passes the turn and finally starts the fight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "game/duel/GameDealData.h"
#include "game/level/LevelDataAsset.h"

namespace engine {
class MeshRenderer;
class Material;
}  // namespace engine

namespace game {

class BaseCardsPlayer;
class Card;

// A scene mesh recoloured to show whose turn it is.
struct MoveChangeMaterialData {
    engine::Ref<engine::MeshRenderer> playerRender;
    engine::Ref<engine::MeshRenderer> aiRender;
    engine::Color moveColor{0.8f, 0.8f, 0.8f, 1.f};
    engine::Color playerInitColor;
    engine::Color aiInitColor;
    std::shared_ptr<engine::Material> playerMat;
    std::shared_ptr<engine::Material> aiMat;
};

class CardsMode : public engine::Cloneable<CardsMode> {
public:
    static inline engine::Ref<CardsMode> current;

    // The two sides; entries 0 and 1 are used.
    std::vector<engine::Ref<BaseCardsPlayer>> players;
    // Vertical spacing of the cards in the deck.
    float deckCardsGap = 0.15f;
    // Height of one stacking step.
    float cardDepthGap = 0.15f;
    // The largest deal on the table; wider or deeper deals are scaled down.
    float dealAreaWidth = 47.f;
    float dealAreaHeight = 47.f;
    float cellXSizeMul = 1.f;
    float cellYSizeMul = 1.f;
    // Tilt in degrees of a card that rests on lower cards.
    float cardOnTopRot = 0.f;
    // When set, replaces every card text that lower-cases to "x1".
    std::string x1ReplaceOperation;
    std::vector<MoveChangeMaterialData> moveChangeMaterialEntries;

    // The mover is players[curTurn mod players.size()].
    int32_t curTurn = 0;
    engine::Ref<engine::Transform> deckPosTr;
    engine::Ref<engine::Transform> dealPosTr;
    // The table's own copy of the level's record, its depths renumbered.
    LevelDataAsset levelData;
    std::vector<GameDealData> deals;
    // Cards not yet dealt; dealing takes from the end.
    std::vector<engine::Ref<Card>> deckCards;
    // A used card waits for the turn to pass.
    bool waitsTurnChange = false;
    // Checks still to skip before the turn may pass.
    int32_t waitsTurnSkipFrames = 0;
    bool fightStarted = false;

    BaseCardsPlayer* curTurnPlayer() const;
    // Null once curDealIdx is past the last deal.
    const GameDealData* curDealData() const;
    int32_t curDealIdx() const { return dealIdx; }
    int32_t curTurnExtraMove() const { return turnExtraMove; }
    Card* recentUsedCard() const;
    bool gameFinished() const { return isGameFinished; }
    bool isDealingAnim() const { return dealingAnim; }

    // Sets the first mover (the human side when `firstMoveIsPlayer`) and deals the first deal.
    void startGame(bool firstMoveIsPlayer);
    // Ignored while a deal is flying.
    void startNextDeal();
    // Recolours the turn meshes and hands the move to the current mover.
    void makeMoveCurPlayer();
    // Called by a used "m" card; the extra moves carry over into later deals.
    void addCurTurnExtraMoves(int32_t numExtraMoves);
    // Called by a card once it has been applied; the turn passes once everything rests.
    void onCardUse(Card* usedCard);
    // Ends a move: the same side moves again while extra moves are left (with `changeTurn`).
    void onTurnEnd(bool changeTurn);

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;
    // Whether an army is still walking soldiers; the turn and the fight wait for it.
    virtual bool isAnyArmyBusy() const;

private:
    // Lays out every deal of the level data, stacks the cards in the deck and gives both
    // players the start number; the steps below in this order.
    void layoutTable();
    void findTableAnchors();
    // The turn meshes get materials of their own, so that recolouring one leaves the rest.
    void makeTurnMaterialsOwn();
    // The cards of deal `dealIndex` in their grid cells under `container`.
    // A row with fewer cards than the grid is wide (a 5-card deal in a 3-wide grid) stands
    // centred under the full rows, in deals without stacked cards.
    static void centreShortRows(GameDealData& deal, float cellWidth);
    GameDealData layDeal(size_t dealIndex, engine::GameObject* baseCard, engine::Transform* container);
    // The scale that fits the laid-out deal into the deal area.
    float fitOf(engine::GameObject* container) const;
    // Centres each deal on "DealPos", records the cards' deal poses and stacks them in the deck,
    // the first deal on top.
    void stackDeck(const std::vector<engine::GameObject*>& containers, float tableFit);
    // A card is blocked by every card of a higher layer in the 3x3 cells around it.
    void linkBlockingCards(const GameDealData& deal);
    void giveStartNumbers();
    void liftStackedCards(GameDealData& deal) const;
    void onDealLanded();
    // Hands the move on in the current deal, or deals the next one, or ends the duel.
    void continueOrAdvance();
    bool curDealHasUnusedCard() const;
    void turnChangeCheck();
    void startFight();
    void tweenTurnColors(bool isPlayerMove, bool isBothInit);

    int32_t dealIdx = -1;
    int32_t turnExtraMove = 0;
    engine::Ref<Card> lastUsedCard;
    bool isGameFinished = false;
    bool dealingAnim = false;
};

}  // namespace game
