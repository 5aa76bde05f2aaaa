/*
 * Turns an operation text into flags, a number, a face and a label, and later applies that
 * operation to the two sides once. setOperation() does the parsing and runs again when
 * revealUnknown() drops the "?". onDealt() has to come before use(), which otherwise returns
 * without effect. Whether a card is blocked is worked out afresh from the used state of
 * blockCards, and onOtherCardUse() brings the look up to date. The arithmetic itself is left to
 * CardOperation.
 */
#include "game/duel/Card.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/CardOperation.h"
#include "game/duel/CardSetCont.h"
#include "game/duel/CardsMode.h"
#include "game/services/GameSounds.h"

namespace game {

namespace {
char lower(char c) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    return char(std::tolower(static_cast<unsigned char>(c)));
}
bool startsWith(std::string_view s, char c) {
    return !s.empty() && s.front() == c;
}
bool startsWithLower(std::string_view s, char c) {
    return !s.empty() && lower(s.front()) == c;
}
}  // namespace

void Card::awake() {
    int layer = engine::Layers::nameToLayer("CardsLayer");
    if (layer >= 0) SceneObjectHelper::SetLayerRecursively(gameObject(), layer);
    init();
}

void Card::init() {
    // Both awake() and setOperation() may come first, so the set-up runs for whichever does and is
    // skipped afterwards.
    if (isInited) return;
    isInited = true;
    engine::GameObject* go = gameObject();
    auto face = [&](const char* name) -> CardSetCont* {
        engine::GameObject* child = SceneObjectHelper::getChildByName(go, name);
        if (!child) return nullptr;
        return child->getOrAddComponent<CardSetCont>();
    };
    goodCardSet = face(GameSceneNames::kGoodCardFace);
    badCardSet = face(GameSceneNames::kBadCardFace);
    unknownCardSet = face(GameSceneNames::kHiddenCardFace);
    stealCardSet = face(GameSceneNames::kStealCardFace);
    extraMovesCardSet = face(GameSceneNames::kExtraMovesCardFace);
    // The faces are resolved before this search because face() may add the very components it
    // collects.
    allCardsSetConts.clear();
    for (CardSetCont* c : go->getComponentsInChildren<CardSetCont>(false)) allCardsSetConts.emplace_back(c);
    curCardSet = goodCardSet;
}

void Card::setOperation(const std::string& text) {
    if (!isInited) init();
    operation = text;
    // Read from the whole text and not from the body, so "?s50" becomes a steal only once it is
    // revealed.
    steal = startsWithLower(text, 's');
    unknown = startsWith(text, '?');
    std::string_view body = CardOperation::body(text);
    percOperation = !body.empty() && body.back() == '%';
    extraMoves = startsWithLower(body, 'm');
    // Read from the body, so a hidden card already knows its kind; useCard() needs it to choose a
    // pile before the reveal. For "?+20" this is true, for "?-50%" false.
    goodOperation = !steal && (startsWith(body, '+') || startsWithLower(body, 'x') || extraMoves);
    bool overflow = false;
    // With no readable number the field keeps its former value, which is 0 on a fresh card.
    if (auto n = CardOperation::firstNumber(body, &overflow)) number = *n;
    if (overflow)
        engine::Log::warning("Card \"" + text + "\": its number does not fit 32 bits; kept " +
                             std::to_string(number));

    if (steal) {
        curCardSet = stealCardSet;
    } else if (unknown) {
        if (!extraMoves) curCardSet = unknownCardSet;
    } else if (extraMoves) {
        curCardSet = extraMovesCardSet;
    } else if (goodOperation) {
        curCardSet = goodCardSet;
    } else {
        curCardSet = badCardSet;
    }
    // At most one face is left active, the one chosen above.
    for (auto& set : allCardsSetConts)
        if (set) set->gameObject()->setActive(set == curCardSet);

    std::string label;
    if (extraMoves) {
        label = "+" + std::to_string(number) + " moves";
    } else if (unknown) {
        label = "?";
    } else if (steal) {
        // A steal has at least its "s" in the body, so substr(1) stays in range; "s50%" reads
        // "Steal 50%".
        label = "Steal " + std::string(body.substr(1));
    } else {
        // The two bytes are the UTF-8 form of the division sign, so "/2" is shown with that sign
        // before the 2.
        for (char c : body) label += c == '/' ? std::string("\xC3\xB7") : std::string(1, c);
    }
    if (curCardSet) curCardSet->setCardText(label);
}

void Card::setGridPos(int32_t x, int32_t y) {
    cellX = x;
    cellY = y;
}

bool Card::isBlocked() const {
    // A blocker counts until it is used, which happens when it lands and not when it is picked;
    // empty refs do not block.
    for (const auto& c : blockCards)
        if (c && !c->used()) return true;
    return false;
}

bool Card::liesOnTop(int32_t upperDepth, int32_t upperX, int32_t upperY, int32_t lowerDepth, int32_t lowerX,
                     int32_t lowerY) {
    // A card on layer 2 at (3,3) covers one on layer 1 at (4,2), but not one at (5,3), where x
    // differs by 2. The same cell counts as well, while cards of one layer do not cover each
    // other.
    return upperDepth > lowerDepth && std::abs(upperX - lowerX) <= 1 && std::abs(upperY - lowerY) <= 1;
}

bool Card::canBeUsed() const {
    return !isBlocked() && !isUsed;
}

void Card::refreshBlockedLook() {
    if (isDealt && !isUsed && curCardSet) curCardSet->setIsBlocked(isBlocked());
}

void Card::onDealt() {
    if (isDealt) return;
    // Set before the refresh, which skips cards that are not dealt.
    isDealt = true;
    refreshBlockedLook();
}

void Card::onOtherCardUse() {
    refreshBlockedLook();
}

void Card::revealUnknown() {
    // The text is parsed again as an open card, which renews flags, face and label. A second call
    // finds no "?" and does nothing.
    if (!operation.empty() && operation.front() == '?') setOperation(operation.substr(1));
}

CardUseData Card::calculateCardUseData(const BaseCardsPlayer* turnPlayer) const {
    if (!turnPlayer) return {};
    const BaseCardsPlayer* opp = turnPlayer->opponent.get();
    return CardOperation::effect(operation, number, turnPlayer->number, opp ? opp->number : 0);
}

void Card::use(BaseCardsPlayer* player) {
    if (!isDealt || isUsed || !player) return;
    // Marked first, so a second call returns at once and the cards below already see this blocker
    // as gone when the table is told.
    isUsed = true;
    // Worked out before either number changes, so both changes rest on the same state: "s50%" with
    // 100 against 80 gives +40 and -40, leaving 140 and 40.
    CardUseData change = calculateCardUseData(player);
    if (CardOperation::grantsExtraMoves(operation) && CardsMode::current)
        CardsMode::current->addCurTurnExtraMoves(number);
    player->addNumber(change.turnPlayerAddNumber);
    if (BaseCardsPlayer* opp = player->opponent.get()) opp->addNumber(change.opponentAddNumber);
    playUseSound(change);
    // Told last, when both numbers are final.
    if (CardsMode::current) CardsMode::current->onCardUse(this);
}

// The picker's gain or loss sounds; a card that only hurts the opponent sounds as a loss there.
void Card::playUseSound(const CardUseData& change) const {
    if (steal) {
        GameSounds::Play(GameSounds::kSteal);
    } else if (change.turnPlayerAddNumber > 0 || extraMoves) {
        GameSounds::Play(GameSounds::kNumberUp);
    } else if (change.turnPlayerAddNumber < 0 || change.opponentAddNumber < 0) {
        GameSounds::Play(GameSounds::kNumberDown);
    } else if (change.opponentAddNumber > 0) {
        // Reached when the opponent is below zero: "/2" turns -10 into -5, a change of +5.
        GameSounds::Play(GameSounds::kNumberUp);
    }
}

void Card::remapRefs(engine::RefRemap& map) {
    map(goodCardSet);
    map(badCardSet);
    map(unknownCardSet);
    map(stealCardSet);
    map(extraMovesCardSet);
    map(curCardSet);
    map(allCardsSetConts);
    map(blockCards);
}

}  // namespace game
