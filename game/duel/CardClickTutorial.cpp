/*
 * Places a pointer over a good card for the human player and takes it away once a pick answers it.
 * Until the first placement, delayed calls to placementCheck() do the waiting; each check either
 * plans the next one or finds a card and ends the chain. From then on update() compares the human
 * side's pile with timesShowed to see whether the hint was answered. The stored flag read in
 * awake() keeps the hint to a single run.
 */
#include "game/duel/CardClickTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardsMode.h"
#include "game/duel/GameDealData.h"
#include "game/level/GameController.h"

namespace game {

namespace {
constexpr const char* kShownKey = "CardClickTutorialWasShown";
}

void CardClickTutorial::awake() {
    if (engine::StoredSettings::getIntInRange(kShownKey, 0, 0, 1) == 1) {
        gameObject()->setActive(false);
        return;
    }
    // Stored at once: a player who leaves before the hint shows never sees it.
    engine::StoredSettings::setInt(kShownKey, 1);
    engine::StoredSettings::save();
    // The pointer bobs above the card while the hint shows.
    if (engine::GameObject* pointer =
            SceneObjectHelper::getChildByName(gameObject(), GameSceneNames::kPointer)) {
        // The move is relative, so the pointer swings between its own height and 1.5 above it,
        // without end and also while the time scale is stopped.
        engine::tween::localMoveY(pointer->transform(), 1.5f, 0.45f)
            .setRelative()
            .setEase(engine::tween::Ease::InOutSine)
            .setLoops(-1, engine::tween::LoopType::Yoyo)
            .setIgnoreTimeScale();
    }
    gameObject()->setActive(false);
    // update() does nothing before the first placement, so this call is what starts the checks.
    recheckAfter(1.f);
}

const GameDealData* CardClickTutorial::currentDeal() const {
    return CardsMode::current ? CardsMode::current->curDealData() : nullptr;
}

BaseCardsPlayer* CardClickTutorial::currentMover() const {
    return CardsMode::current ? CardsMode::current->curTurnPlayer() : nullptr;
}

BaseCardsPlayer* CardClickTutorial::humanPlayer() {
    if (!CardsMode::current) return nullptr;
    for (const auto& p : CardsMode::current->players)
        if (p && p->isPlayer) return p.get();
    return nullptr;
}

void CardClickTutorial::recheckAfter(float seconds) {
    // Plans one check only; placementCheck() has to ask again on each path where it cannot place
    // the hint.
    engine::tween::delayedCall(this, seconds, [this] { placementCheck(); });
}

CardClickTutorial::Scan CardClickTutorial::findBestCard(const GameDealData& deal,
                                                        const BaseCardsPlayer& player) {
    Scan scan;
    for (const auto& card : deal.cards) {
        if (!card) continue;
        // The whole table is looked over before any choice. A picked card is not used() until it
        // lands, so the running tween is what shows that it is taken. This return leaves best
        // null, which makes placementCheck() wait.
        if (!card->dealt() || engine::tween::isTweening(card->transform())) {
            scan.isTableMoving = true;
            return scan;
        }
    }
    // Starting from the player's own number means that a card must raise it to be chosen, so "-"
    // and "m" cards drop out.
    int64_t bestValue = player.number;
    for (const auto& card : deal.cards) {
        if (!card || card->isBlocked() || card->used()) continue;
        // With 20, the cards "+10", "x2" and "s5" against a rich opponent give 30, 40 and 25, so
        // "x2" wins. The sum is 64-bit and not cut, so a raise still counts at the 32-bit limit.
        int64_t value = int64_t(player.number) + card->calculateCardUseData(&player).turnPlayerAddNumber;
        // On equal values the earlier card stays.
        if (value > bestValue) {
            bestValue = value;
            scan.best = card.get();
        }
    }
    return scan;
}

void CardClickTutorial::placementCheck() {
    CardsMode* mode = CardsMode::current.get();
    BaseCardsPlayer* mover = mode ? currentMover() : nullptr;
    const GameDealData* deal = currentDeal();
    // Everything below relies on this: mover and deal are dereferenced without another test.
    bool isReady = mode && GameController::GameStarted && !mode->isDealingAnim() && mover &&
                   mover->isPlayer && deal && !deal->cards.empty();
    if (!isReady) {
        recheckAfter(0.2f);
        return;
    }
    // Lets three short waits pass once the table is ready. The counter is not reset, so later
    // placements skip them.
    if (delayFrames < 3) {
        ++delayFrames;
        recheckAfter(0.002f);
        return;
    }
    Scan scan = findBestCard(*deal, *mover);
    if (!scan.best) {
        recheckAfter(0.2f);
        return;
    }
    // The position is copied once; the hint does not follow the card, which is why the scan wants
    // a table at rest.
    gameObject()->transform()->setPosition(scan.best->transform()->position());
    targetCard = scan.best;
    // From here on update() watches for the answer, even while a delayed show() is still pending.
    isActive = true;
    // The hint after the first answer appears half a second later than its placement.
    if (timesShowed == 1) {
        engine::tween::delayedCall(this, 0.5f, [this] { show(); });
    } else {
        show();
    }
}

void CardClickTutorial::show() {
    engine::GameObject* go = gameObject();
    // Switched on before its tweens and particles are restarted.
    go->setActive(true);
    for (engine::Transform* t : go->getComponentsInChildren<engine::Transform>(true))
        engine::tween::restartTarget(t, true);
    for (engine::ParticleSystem* ps : go->getComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
        ps->clear(false);
        ps->play(false);
    }
}

void CardClickTutorial::update() {
    if (!isActive) return;
    BaseCardsPlayer* human = humanPlayer();
    if (!human) return;
    // With timesShowed 0 the hint stays while the pile is empty, and the first card in it ends the
    // wait. With timesShowed 1 it takes a second card.
    if (int64_t(human->collectedCards.size()) <= int64_t(timesShowed)) {
        // The computer took the card the hint pointed at: no pointer over an empty place; the
        // hint comes back over the best card left when the player is to move again.
        Card* target = targetCard.get();
        BaseCardsPlayer* mover = currentMover();
        if ((!target || target->used()) && mover && !mover->isPlayer) {
            gameObject()->setActive(false);
            targetCard = nullptr;
            recheckAfter(0.2f);
        }
        return;
    }
    gameObject()->setActive(false);
    ++timesShowed;
    // Only the first answer plans another check, so the second one ends the hint.
    if (timesShowed == 1) recheckAfter(2.f);
}

void CardClickTutorial::remapRefs(engine::RefRemap& map) {
    map(targetCard);
}

}  // namespace game
