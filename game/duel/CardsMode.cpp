/*
 * Builds all deals of a level up front, parks their cards in one deck and then drives the duel as
 * a loop of short steps. startNextDeal() flies out one deal, onDealLanded() opens it, and
 * continueOrAdvance() chooses between another move, the next deal and the end. A used card enters
 * through onCardUse(); update() then polls turnChangeCheck() until armies and camera rest, and
 * onTurnEnd() leads back to continueOrAdvance(). dealIdx says which deal is in play, for this
 * class and for the card pick. Once the game is finished, update() starts the fight when the
 * armies are at rest.
 */
#include "game/duel/CardsMode.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "game/army/ArmyController.h"
#include "game/army/FightModeController.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardOperation.h"
#include "game/duel/CardPlayer.h"
#include "game/level/GameSettings.h"

namespace game {

namespace tw = engine::tween;

namespace {
engine::ProcessState::Registrar resetCurrent([] { CardsMode::current = nullptr; });

constexpr float kDealFlight = 0.7f;
constexpr float kDealStagger = 0.095f;
constexpr float kTurnColorTime = 0.3f;

std::string lowerCased(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII bytes; hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int32_t gridIndex(const Card* c, int32_t sizeX) {
    return c->gridY() * sizeX + c->gridX();
}

// Leaves out empty grid cells and cards that no longer exist, so callers can use the pointers
// without a null check. Positions in the result are therefore not grid indices.
std::vector<Card*> cardsOf(const GameDealData& deal) {
    std::vector<Card*> out;
    for (const auto& ref : deal.cards)
        if (Card* c = ref.get()) out.push_back(c);
    return out;
}
}  // namespace

BaseCardsPlayer* CardsMode::curTurnPlayer() const {
    if (players.empty()) return nullptr;
    int32_t n = int32_t(players.size());
    // The double modulo keeps the index in range for negative turns too: with two players, turn 5
    // gives 1 and turn -1 gives (-1 + 2) % 2 = 1.
    return players[size_t(((curTurn % n) + n) % n)].get();
}

const GameDealData* CardsMode::curDealData() const {
    // dealIdx is -1 until the first deal is started, so this also covers the time before the game.
    if (dealIdx < 0 || dealIdx >= int32_t(deals.size())) return nullptr;
    return &deals[size_t(dealIdx)];
}

Card* CardsMode::recentUsedCard() const {
    return lastUsedCard.get();
}

void CardsMode::awake() {
    current = this;
    layoutTable();
}

// The order matters. All deals are laid out first, because the common scale is known only after
// the last one is measured. Stacked cards are lifted before stackDeck(), which records the final
// poses and then moves the cards away. Linking uses only depths and grid positions, so it can
// follow the stacking.
void CardsMode::layoutTable() {
    findTableAnchors();
    std::shared_ptr<const LevelDataAsset> source = GameSettings::CurLevelData();
    // Taken by value, so renumbering the depths leaves the shared level asset as it was. Without a
    // level the table gets an empty record and no deals.
    levelData = source ? *source : LevelDataAsset{};
    levelData.normalizeDepths();
    makeTurnMaterialsOwn();

    engine::GameObject* baseCard = GameSettings::instance ? GameSettings::instance->baseCard.get() : nullptr;
    if (!baseCard && !levelData.deals.empty())
        engine::Log::error("CardsMode: no base card template; the table stays empty");
    deals.clear();
    deckCards.clear();
    std::vector<engine::GameObject*> containers;
    float tableFit = 1.f;
    for (size_t i = 0; i < levelData.deals.size(); ++i) {
        containers.push_back(engine::GameObject::create("DealContTMP", dealPosTr.get()));
        deals.push_back(layDeal(i, baseCard, containers.back()->transform()));
        // The smallest fit serves every deal, so card size does not change between deals: fits of
        // 1 and 0.8 scale both to 0.8.
        tableFit = std::min(tableFit, fitOf(containers.back()));
    }
    for (GameDealData& deal : deals) liftStackedCards(deal);
    stackDeck(containers, tableFit);
    for (const GameDealData& deal : deals) linkBlockingCards(deal);
    giveStartNumbers();
}

void CardsMode::findTableAnchors() {
    engine::GameObject* go = gameObject();
    engine::GameObject* deck = SceneObjectHelper::getChildByName(go, GameSceneNames::kDeckPos);
    engine::GameObject* dealAt = SceneObjectHelper::getChildByName(go, GameSceneNames::kDealPos);
    if (!deck || !dealAt)
        engine::Log::error("CardsMode: the table has no \"DeckPos\" or \"DealPos\"; using the table itself");
    deckPosTr = deck ? deck->transform() : transform();
    dealPosTr = dealAt ? dealAt->transform() : transform();
}

void CardsMode::makeTurnMaterialsOwn() {
    for (MoveChangeMaterialData& entry : moveChangeMaterialEntries) {
        auto privateCopy = [](engine::MeshRenderer* r, std::shared_ptr<engine::Material>& mat,
                              engine::Color& init) {
            if (!r) return;
            mat = r->sharedMaterial() ? r->sharedMaterial()->copy() : engine::Material::create();
            r->setMaterial(mat);
            // Remembered as the colour that tweenTurnColors() returns to.
            init = mat->color();
        };
        privateCopy(entry.playerRender.get(), entry.playerMat, entry.playerInitColor);
        privateCopy(entry.aiRender.get(), entry.aiMat, entry.aiInitColor);
    }
}

GameDealData CardsMode::layDeal(size_t dealIndex, engine::GameObject* baseCard, engine::Transform* container) {
    const DealData& data = levelData.deals[dealIndex];
    const float w = data.cellSizeX * cellXSizeMul;
    const float h = data.cellSizeY * cellYSizeMul;
    GameDealData deal;
    deal.sizeX = data.sizeX;
    deal.sizeY = data.sizeY;
    // One slot per data cell, with null for cells that hold no card, so that y * sizeX + x stays a
    // valid index.
    deal.cards.resize(data.cardsData.size());
    for (int32_t y = 0; y < data.sizeY; ++y) {
        for (int32_t x = 0; x < data.sizeX; ++x) {
            // The product is formed in 64 bits, since two large 32-bit grid sizes could overflow.
            const size_t idx = size_t(int64_t(y) * data.sizeX + x);
            // Checked content never has fewer cells; unchecked data skips the missing ones.
            if (idx >= data.cardsData.size() || !baseCard) continue;
            const CardData& cell = data.cardsData[idx];
            if (cell.cardOperation.empty()) continue;
            engine::GameObject* copy = engine::Object::instantiate(baseCard, container);
            copy->setActive(true);
            Card* card = copy->getComponent<Card>();
            if (!card) {
                // Removed at once rather than later, so that the stray copy does not count when
                // fitOf() measures the container.
                engine::Object::destroyImmediate(copy);
                continue;
            }
            engine::Transform* t = copy->transform();
            // Places the card at the centre of its cell, with the container's origin at the grid
            // corner and rows running towards negative z. With w = 4, column 1 stands at x = 6.
            // stackDeck() centres the whole deal later.
            t->setLocalPosition({w * (float(x) + 0.5f), 0.f, -h * (float(y) + 0.5f)});
            t->setLocalScale(t->localScale() * cell.scale);
            card->depth = cell.depth;
            std::string text = cell.cardOperation;
            if (!x1ReplaceOperation.empty() && lowerCased(text) == "x1") text = x1ReplaceOperation;
            card->setOperation(text);
            card->dealIdx = int32_t(dealIndex);
            card->setGridPos(x, y);
            deal.cards[idx] = card;
        }
    }
    centreShortRows(deal, w);
    return deal;
}

void CardsMode::centreShortRows(GameDealData& deal, float cellWidth) {
    // Stacked deals keep their grid: a card on top must lie over the cards it covers.
    for (const auto& c : deal.cards)
        if (c && c->depth != 0) return;
    for (int32_t y = 0; y < deal.sizeY; ++y) {
        int32_t lo = deal.sizeX, hi = -1;
        for (const auto& c : deal.cards)
            if (c && c->gridY() == y) lo = std::min(lo, c->gridX()), hi = std::max(hi, c->gridX());
        if (hi < 0) continue;
        // Half the difference between the free columns on the right and on the left. In a 3-wide
        // grid, cards in columns 0 and 1 give (3 - 1 - 1 - 0) * 0.5, a shift of half a cell;
        // columns 0 and 2 give no shift. Only the transform moves, the grid position stays, so
        // blocking is not affected.
        const float shift = float(deal.sizeX - 1 - hi - lo) * 0.5f * cellWidth;
        if (shift == 0.f) continue;
        for (const auto& c : deal.cards)
            if (c && c->gridY() == y) {
                engine::Transform* t = c->transform();
                t->setLocalPosition(t->localPosition() + engine::Vec3(shift, 0.f, 0.f));
            }
    }
}

// Starts from 1, so a small deal is never enlarged. A deal 94 units wide on an area of 47 gives
// 0.5; the tighter of the two directions wins. A zero size is passed over to avoid a division by
// zero.
float CardsMode::fitOf(engine::GameObject* container) const {
    const engine::Vec3 size = SceneObjectHelper::getWorldBounds(container).size();
    float fit = 1.f;
    if (size.x > 0.f) fit = std::min(fit, dealAreaWidth / size.x);
    if (size.z > 0.f) fit = std::min(fit, dealAreaHeight / size.z);
    return fit;
}

void CardsMode::stackDeck(const std::vector<engine::GameObject*>& containers, float tableFit) {
    std::vector<std::vector<Card*>> deckOrders(deals.size());
    const engine::Vec3 dealCentre = dealPosTr->position();
    for (size_t i = 0; i < deals.size(); ++i) {
        engine::Transform* container = containers[i]->transform();
        // Scaled before the bounds are measured, because the centre moves with the scale.
        container->setLocalScale(engine::Vec3(tableFit));
        const engine::Bounds bounds = SceneObjectHelper::getWorldBounds(containers[i]);
        // The offset is a difference of world positions used as a local position, which relies on
        // an anchor without rotation or scale. With the anchor at x = 0 and the deal centred at x
        // = 6, the container moves to -6.
        container->setLocalPosition({dealCentre.x - bounds.center.x, 0.f, dealCentre.z - bounds.center.z});

        std::vector<Card*> order = cardsOf(deals[i]);
        for (Card* card : order) {
            card->transform()->setParent(nullptr, true);
            // World poses are stored once the card is free of its container, so they stay valid
            // after the container is destroyed and can serve directly as flight targets.
            card->dealPos = card->transform()->position();
            card->dealRot = card->transform()->rotation();
        }
        const int32_t sizeX = deals[i].sizeX;
        std::stable_sort(order.begin(), order.end(), [sizeX](const Card* a, const Card* b) {
            if (a->depth != b->depth) return a->depth < b->depth;
            return gridIndex(a, sizeX) < gridIndex(b, sizeX);
        });
        // Reversed because dealing takes cards from the end of the deck: the lowest layer, in grid
        // order, must leave first and the cards lying on top last.
        std::reverse(order.begin(), order.end());
        for (Card* card : order) {
            card->transform()->setParent(deckPosTr.get(), true);
            // The tilt of a stacked card is dropped in the deck; dealRot brings it back during the
            // flight.
            card->transform()->setLocalRotation(engine::math::identity());
        }
        // Only after its cards have moved to the deck, since children are destroyed along with
        // their parent.
        engine::Object::destroyImmediate(containers[i]);
        deckOrders[i] = std::move(order);
    }

    int n = 0;
    // Goes from the last deal to the first, so the first deal ends up at the back of deckCards.
    // With two deals of three cards, entries 0 to 2 belong to deal 1 and entries 3 to 5 to deal 0.
    for (size_t i = deckOrders.size(); i-- > 0;) {
        for (Card* card : deckOrders[i]) {
            card->transform()->setLocalPosition({0.f, -deckCardsGap * float(n), 0.f});
            deckCards.emplace_back(card);
            ++n;
        }
    }
}

// Tests each ordered pair within one deal and records the upper card in the lower one's
// blockCards. Depth and grid position must be set by then; where the cards stand does not matter.
void CardsMode::linkBlockingCards(const GameDealData& deal) {
    std::vector<Card*> cards = cardsOf(deal);
    for (Card* below : cards) {
        for (Card* above : cards) {
            if (above != below && Card::liesOnTop(above->depth, above->gridX(), above->gridY(), below->depth,
                                                  below->gridX(), below->gridY()))
                below->blockCards.emplace_back(above);
        }
    }
}

void CardsMode::giveStartNumbers() {
    // Level 7 starts both sides at 70; from level 100 on the number stays at 1000. The product is
    // taken in 64 bits so that a huge level number cannot overflow before the cap applies.
    const int32_t startNumber = int32_t(std::min<int64_t>(1000, 10 * int64_t(GameSettings::curLevel())));
    if (players.size() < 2 || !players[0] || !players[1]) {
        engine::Log::error("CardsMode: the table needs two players");
        return;
    }
    players[0]->init(startNumber, players[1].get());
    players[1]->init(startNumber, players[0].get());
}

void CardsMode::liftStackedCards(GameDealData& deal) const {
    std::vector<Card*> cards = cardsOf(deal);
    // Goes upwards, so the heights of the layer below are final when a card reads them. It stops
    // at the first layer without cards and so counts on depths that run from 0 without gaps.
    for (int32_t layer = 0; layer <= 999; ++layer) {
        bool any = false;
        for (Card* c : cards) {
            if (c->depth != layer) continue;
            any = true;
            engine::Transform* t = c->transform();
            engine::Vec3 pos = t->localPosition();
            bool restsOnCards = false;
            for (Card* b : cards) {
                // A support lies exactly one layer down, in a neighbouring row and at most one
                // column away. Cards in the same row do not count.
                if (b->depth != layer - 1 || std::abs(b->gridX() - c->gridX()) > 1 ||
                    std::abs(b->gridY() - c->gridY()) != 1)
                    continue;
                restsOnCards = true;
                pos.y = std::max(pos.y, b->transform()->localPosition().y + cardDepthGap);
            }
            if (!restsOnCards) continue;
            // Gives the first raised layer extra height: over cards at 0 it goes from 0.15 to
            // 0.65. The next layer then gets 0.65 + 0.15 = 0.8, which is outside the tolerance and
            // stays as it is.
            if (std::abs(pos.y - cardDepthGap) <= 0.01f) pos.y += 0.5f;
            t->setLocalPosition(pos);
            t->rotate(engine::math::kRight, -cardOnTopRot, engine::Space::Self);
        }
        if (!any) break;
    }
}

void CardsMode::startGame(bool firstMoveIsPlayer) {
    const bool firstIsPlayer = !players.empty() && players[0] && players[0]->isPlayer;
    // Entry 0 starts when its side matches the request. If the human sits in entry 1 and is to
    // begin, true == false fails and the turn starts at 1.
    curTurn = firstMoveIsPlayer == firstIsPlayer ? 0 : 1;
    startNextDeal();
}

void CardsMode::startNextDeal() {
    if (dealingAnim) return;
    ++dealIdx;
    float delay = 0.f;
    while (!deckCards.empty()) {
        Card* card = deckCards.back().get();
        // The deck is grouped by deal, so the first card of another deal ends the loop. Cards that
        // no longer exist are dropped without using up a delay.
        if (card && card->dealIdx != dealIdx) break;
        deckCards.pop_back();
        if (!card) continue;
        engine::Transform* t = card->transform();
        const engine::Vec3 to = card->dealPos;
        tw::moveX(t, to.x, kDealFlight).setEase(tw::Ease::Linear).setDelay(delay);
        tw::moveZ(t, to.z, kDealFlight).setEase(tw::Ease::Linear).setDelay(delay);
        // The card moves evenly in x and z while y first rises 5 above its place in the deck and
        // then falls to the table, which makes an arc. The second y tween starts when the first
        // ends, so the two do not compete.
        tw::moveY(t, t->position().y + 5.f, kDealFlight / 2).setEase(tw::Ease::OutSine).setDelay(delay);
        tw::moveY(t, to.y, kDealFlight / 2).setEase(tw::Ease::InSine).setDelay(delay + kDealFlight / 2);
        tw::rotateQuaternion(t, card->dealRot, kDealFlight).setEase(tw::Ease::Linear).setDelay(delay);
        delay += kDealStagger;
    }
    dealingAnim = true;
    // After the loop the delay is one stagger past the last start, which leaves a short pause
    // after the last landing. Five cards start at 0 to 0.38 s, the last lands at 1.08 s and the
    // call comes at 1.175 s.
    tw::delayedCall(this, delay + kDealFlight, [this] { onDealLanded(); });
}

void CardsMode::onDealLanded() {
    // Must be cleared before continueOrAdvance(), which may call startNextDeal(), and that returns
    // at once while the flag is set.
    dealingAnim = false;
    if (const GameDealData* deal = curDealData())
        for (Card* card : cardsOf(*deal)) card->onDealt();
    // A deal without cards (unchecked data) is passed over rather than left with nothing to pick.
    continueOrAdvance();
}

// Blocked cards count as well, so a deal is over only when every card still present in it has been
// used.
bool CardsMode::curDealHasUnusedCard() const {
    const GameDealData* deal = curDealData();
    if (!deal) return false;
    for (const auto& ref : deal->cards)
        if (ref && !ref->used()) return true;
    return false;
}

void CardsMode::continueOrAdvance() {
    if (curDealHasUnusedCard()) {
        makeMoveCurPlayer();
    } else if (dealIdx + 1 < int32_t(deals.size())) {
        startNextDeal();
    } else {
        isGameFinished = true;
    }
}

// The side to move shows its initial colour and the other side fades to moveColor. With isBothInit
// both return to their initial colours, whatever isPlayerMove says.
void CardsMode::tweenTurnColors(bool isPlayerMove, bool isBothInit) {
    for (MoveChangeMaterialData& entry : moveChangeMaterialEntries) {
        if (entry.playerRender && entry.playerMat) {
            const engine::Color c = isBothInit || isPlayerMove ? entry.playerInitColor : entry.moveColor;
            tw::materialColor(entry.playerRender.get(), entry.playerMat, c, kTurnColorTime)
                .setEase(tw::Ease::Linear);
        }
        if (entry.aiRender && entry.aiMat) {
            const engine::Color c = isBothInit || !isPlayerMove ? entry.aiInitColor : entry.moveColor;
            tw::materialColor(entry.aiRender.get(), entry.aiMat, c, kTurnColorTime).setEase(tw::Ease::Linear);
        }
    }
}

void CardsMode::makeMoveCurPlayer() {
    BaseCardsPlayer* mover = curTurnPlayer();
    if (!mover) return;
    tweenTurnColors(mover->isPlayer, false);
    mover->makeMove();
    for (const auto& p : players)
        if (p) p->onPlayerTurnStarted(mover);
}

void CardsMode::addCurTurnExtraMoves(int32_t numExtraMoves) {
    // Stops at the integer limit instead of wrapping round to a negative count, which onTurnEnd()
    // would take as no extra moves.
    turnExtraMove = CardOperation::saturatingAdd(turnExtraMove, numExtraMoves);
}

void CardsMode::onCardUse(Card* usedCard) {
    lastUsedCard = usedCard;
    if (const GameDealData* deal = curDealData())
        for (Card* card : cardsOf(*deal))
            if (card != usedCard) card->onOtherCardUse();
    waitsTurnChange = true;
    // The direct call below uses up the first skip and the next update() the second, so the armies
    // are first asked on the update after that.
    waitsTurnSkipFrames = 2;
    turnChangeCheck();
}

void CardsMode::onTurnEnd(bool changeTurn) {
    if (isGameFinished) return;
    if (changeTurn) {
        // An extra move is spent instead of advancing the turn: with 2 left, the same side moves
        // twice more before curTurn changes.
        if (turnExtraMove > 0) {
            --turnExtraMove;
        } else {
            ++curTurn;
        }
    }
    continueOrAdvance();
}

bool CardsMode::isAnyArmyBusy() const {
    return ArmyController::IsAnyArmyControllerBusy();
}

void CardsMode::turnChangeCheck() {
    if (!waitsTurnChange) return;
    if (waitsTurnSkipFrames > 0) {
        --waitsTurnSkipFrames;
        return;
    }
    if (isAnyArmyBusy() || CardPlayer::IsCameraMoving()) return;
    // Cleared before the delay starts; otherwise each update during those 0.2 seconds would
    // schedule another turn end.
    waitsTurnChange = false;
    tw::delayedCall(this, 0.2f, [this] { onTurnEnd(true); });
}

void CardsMode::update() {
    if (isGameFinished && !fightStarted && !isAnyArmyBusy()) startFight();
    turnChangeCheck();
}

void CardsMode::startFight() {
    if (fightStarted) return;
    // Set at once and not when the fight begins, so that further updates during the delay do not
    // start it again.
    fightStarted = true;
    tw::delayedCall(this, 0.5f, [] { FightModeController::StartFight(); });
    tweenTurnColors(true, true);
}

void CardsMode::remapRefs(engine::RefRemap& map) {
    map(players);
    map(deckPosTr);
    map(dealPosTr);
    map(deckCards);
    // Deals and material entries are plain structs, so the references inside them are mapped one
    // by one. The materials are shared pointers and are not part of the remapping.
    for (GameDealData& deal : deals) map(deal.cards);
    map(lastUsedCard);
    for (MoveChangeMaterialData& entry : moveChangeMaterialEntries) {
        map(entry.playerRender);
        map(entry.aiRender);
    }
}

}  // namespace game
