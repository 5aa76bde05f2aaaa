/*
 * Keeps one side's number and pile of picked cards, and plays the flight between a pick and its
 * effect. useCard() puts the card on the receiving side's pile and starts the tweens; when the
 * flight ends, onUsedCardArrived() applies the card for the side that picked it. The card then
 * changes the numbers through addNumber(), which refreshes the text. init() links the two sides;
 * with no opponent, every card lands on the picker's own pile.
 */
#include "game/duel/BaseCardsPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenEngine.h"
#include "game/common/GameSceneNames.h"
#include "game/common/NumberFormat.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/Card.h"
#include "game/duel/CardOperation.h"
#include "game/services/GameSounds.h"

namespace game {

namespace tw = engine::tween;

void BaseCardsPlayer::awake() {
    culture = NumberCulture{};
    engine::GameObject* go = gameObject();
    numberTF = SceneObjectHelper::getChildComponentByName<engine::TextMesh>(go, GameSceneNames::kNumberTF);
    moveIndicator = SceneObjectHelper::getChildByName(go, GameSceneNames::kMoveIndicator);
    if (moveIndicator) {
        moveIndicator->setActive(false);
        moveIndicatorLineHighlighter =
            SceneObjectHelper::getChildByName(moveIndicator.get(), GameSceneNames::kLineHighlighter);
    }
    if (engine::GameObject* pile = SceneObjectHelper::getChildByName(go, GameSceneNames::kCardsPos)) {
        // Only the transform is kept, as the target of flights; the object itself is hidden.
        cardsPosTr = pile->transform();
        pile->setActive(false);
    }
    onNumberChanged();
}

engine::Vec3 BaseCardsPlayer::cardsPos() const {
    if (cardsPosTr) return cardsPosTr->position();
    if (moveIndicator) return moveIndicator->transform()->position();
    // The side's own position is the last resort, so a flight has a target even with neither
    // object in the scene.
    return transform()->position();
}

void BaseCardsPlayer::init(int32_t startNumber, BaseCardsPlayer* opponentPlayer) {
    // Set directly and not through addNumber(), so an earlier number does not count;
    // collectedCards is left as it is.
    number = startNumber;
    opponent = opponentPlayer;
    onNumberChanged();
}

void BaseCardsPlayer::onPlayerTurnStarted(BaseCardsPlayer* player) {
    const bool isMover = player == this;
    // The call is needed on the waiting side too, since it is what hides that side's indicator.
    if (moveIndicator) moveIndicator->setActive(isMover);
    if (!isMover || !moveIndicatorLineHighlighter) return;
    engine::Transform* line = moveIndicatorLineHighlighter->transform();
    // A grow still running from the previous turn ends first, so it grows to its full scale.
    tw::killTarget(line, true);
    tw::scale(line, line->localScale(), 0.25f).from(0.0001f).setEase(tw::Ease::OutSine);
}

void BaseCardsPlayer::useCard(Card* card) {
    if (!card) return;
    // A steal does not count as a good operation, so it flies to the opponent's pile although the
    // picker gains from it.
    BaseCardsPlayer* receiver = card->isGoodOperation() ? this : opponent.get();
    if (!receiver) receiver = this;
    // The card joins the pile before it flies, so the pile size read below already counts it.
    receiver->onCardCollected(card);
    GameSounds::Play(GameSounds::kCardPick);

    engine::Transform* t = card->transform();
    tw::killTarget(t, true);
    const engine::Vec3 target = receiver->cardsPos();
    // The landing callback tests both Refs, so a flight whose card or side is gone applies
    // nothing.
    engine::Ref<BaseCardsPlayer> self(this);
    engine::Ref<Card> cardRef(card);
    tw::moveY(t, t->position().y + 12.f, 0.25f).setEase(tw::Ease::OutQuad);
    // The card rises for 0.25 s and falls for 0.25 s while x and z take the full 0.5 s, so height
    // and position arrive together.
    tw::moveY(t, target.y + receiver->curCardOffset(), 0.25f).setDelay(0.25f).setEase(tw::Ease::InQuad);
    tw::moveX(t, target.x, 0.5f).setEase(tw::Ease::InSine);
    tw::moveZ(t, target.z, 0.5f).setEase(tw::Ease::InSine).onComplete([self, cardRef] {
        if (self && cardRef) self->onUsedCardArrived(cardRef.get());
    });

    if (receiver->collectedCards.size() > 1) {
        engine::Ref<BaseCardsPlayer> pileOwner(receiver);
        // Only the top card of a pile stays visible.
        tw::delayedCall(receiver, 0.45f, [pileOwner] {
            // Looked up when the call runs and not at the pick, because the pile may have grown in
            // between.
            const auto& pile = pileOwner->collectedCards;
            if (pile.size() < 2) return;
            if (Card* under = pile[pile.size() - 2].get()) under->gameObject()->setActive(false);
        });
    }

    const engine::Quat flat = engine::math::angleAxis(receiver->isPlayer ? 0.f : 180.f, engine::math::kUp);
    // The turn takes 0.35 to 0.5 s, so it is done no later than the flight.
    tw::rotateQuaternion(t, flat, engine::Random::range(0.7f, 1.f) * 0.5f).setEase(tw::Ease::InQuad);

    // At 0.4 s the hidden card turns open, shortly before it lands at 0.5 s and is applied.
    if (card->isUnknown()) tw::delayedCall(card, 0.4f, [cardRef] { cardRef->revealUnknown(); });
}

void BaseCardsPlayer::onUsedCardArrived(Card* card) {
    if (!card) return;
    GameSounds::Play(GameSounds::kCardLand);
    // Passes the picker, not the owner of the pile, because the card's arithmetic is seen from the
    // side that uses it.
    card->use(this);
}

void BaseCardsPlayer::onCardCollected(Card* card) {
    collectedCards.emplace_back(card);
}

void BaseCardsPlayer::makeMove() {}

void BaseCardsPlayer::onCardChoose(Card* card) {
    // The card does not join collectedCards on this path.
    if (card) card->use(this);
}

void BaseCardsPlayer::onNumberChanged() {
    if (numberTF) numberTF->setText(NumberFormat::grouped(number, culture.groupSeparator));
}

void BaseCardsPlayer::addNumber(int32_t addNumber) {
    if (addNumber == 0) return;
    // Numbers stay at the 32-bit limits instead of wrapping.
    number = CardOperation::saturatingAdd(number, addNumber);
    onNumberChanged();
}

void BaseCardsPlayer::remapRefs(engine::RefRemap& map) {
    // All Ref fields of this class are passed on here; a Ref field added to the class belongs in
    // this list too.
    map(opponent);
    map(numberTF);
    map(moveIndicator);
    map(moveIndicatorLineHighlighter);
    map(cardsPosTr);
    map(collectedCards);
}

}  // namespace game
