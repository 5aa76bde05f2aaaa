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

    std::vector<engine::Ref<BaseCardsPlayer>> players;
    float deckCardsGap = 0.15f;
    float cardDepthGap = 0.15f;
    float dealAreaWidth = 47.f;
    float dealAreaHeight = 47.f;
    float cellXSizeMul = 1.f;
    float cellYSizeMul = 1.f;
    float cardOnTopRot = 0.f;
    std::string x1ReplaceOperation;
    std::vector<MoveChangeMaterialData> moveChangeMaterialDatas;

    int32_t curTurn = 0;
    engine::Ref<engine::Transform> deckPosTr;
    engine::Ref<engine::Transform> dealPosTr;
    LevelDataAsset levelData;
    std::vector<GameDealData> deals;
    std::vector<engine::Ref<Card>> deckCards;
    bool waitesTurnChange = false;
    int32_t waitesTurnSkipFrames = 0;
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
    void makeMoveCurPlayer();
    void addCurTurnExtraMoves(int32_t numExtraMoves);
    void onCardUse(Card* usedCard);
    void onTurnEnd(bool changeTrun);

protected:
    void awake() override;
    void update() override;
    void remapRefs(engine::RefRemap& map) override;
    // Whether an army is still walking soldiers; the turn and the fight wait for it.
    virtual bool isAnyArmyBusy() const;

private:
    void layoutTable();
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
