/*
 * Checks a duel card from its text up: the text yields a number and an effect, chooses a face and
 * label, and changes two players' numbers when the card is used. The first tests call
 * CardOperation's static functions with plain values. CardTest builds bare cards from named child
 * objects, while CardTemplateTest clones the card in the fixture's library to look at labels,
 * colours and glows. A card acts once, and not before onDealt, so tests that play one call onDealt
 * themselves.
 */
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/common/SceneObjectHelper.h"
#include "game/content/GameLayers.h"
#include "game/duel/AICardPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardOperation.h"
#include "game/duel/CardSetCont.h"
#include "game/duel/CardsGlowEffect.h"
#include "tests/game/duel/DuelFixture.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using game::Card;
using game::CardOperation;

namespace {

// Holds both sides' numbers before the card is used and the changes to add to them, not the
// resulting numbers.
struct EffectCase {
    const char* text;
    int32_t picker;
    int32_t opponent;
    int32_t pickerChange;
    int32_t opponentChange;
};

TEST(CardOperationTest, EffectTable) {
    // Small fractions are cut towards zero: +20% of 12 is 2.4 and adds 2, s50% of 7 is 3.5 and
    // moves 3. Division keeps the whole quotient: 10 / 3 leaves 3, so the change is -7. A percent
    // sign after x or / has no effect, and X works like x while S does nothing. Changes beyond 32
    // bits stop at the ends: x3 on 1073741824 would add 2147483648 and adds INT_MAX.
    const EffectCase cases[] = {
        {"+5", 10, 10, 5, 0},
        {"+20%", 12, 0, 2, 0},
        {"-10", 0, 4, 0, -4},
        {"-25%", 0, 10, 0, -2},
        {"x3", 7, 0, 14, 0},
        {"X2", 5, 9, 5, 0},
        {"x2%", 5, 9, 5, 0},
        {"/3", 0, 10, 0, -7},
        {"/2%", 0, 9, 0, -5},
        {"x1", 7, 7, 0, 0},
        {"s5", 0, 3, 3, -3},
        {"s50%", 0, 7, 3, -3},
        {"m2", 4, 4, 0, 0},
        {"?+5", 1, 1, 5, 0},
        {"?-10", 0, 20, 0, -10},
        {"?s5", 0, 9, 5, -5},
        {"S5", 3, 3, 0, 0},
        {"M2", 3, 3, 0, 0},
        {"/0", 0, 10, 0, 0},
        {"=5", 3, 3, 0, 0},
        {"", 1, 1, 0, 0},
        {"x3", 1073741824, 0, INT_MAX, 0},
        {"x2147483647", -5, 0, INT_MIN, 0},
        {"s100%", 0, INT_MAX, INT_MAX, -INT_MAX},
        {"/1", 0, INT_MIN, 0, 0},
        {"+50%", INT_MAX, 0, 1073741824, 0},
    };
    for (const auto& c : cases) {
        // The number is read from the body but the effect gets the whole text, so ?+5 must act
        // like +5. The empty text has no digits and goes in as 0.
        auto n = CardOperation::firstNumber(CardOperation::body(c.text)).value_or(0);
        auto d = CardOperation::effect(c.text, n, c.picker, c.opponent);
        EXPECT_EQ(d.turnPlayerAddNumber, c.pickerChange) << c.text;
        EXPECT_EQ(d.opponentAddNumber, c.opponentChange) << c.text;
    }
}

TEST(CardOperationTest, NumbersAreTheFirstDigitRunAndMustFit32Bits) {
    EXPECT_EQ(CardOperation::firstNumber("+20%"), 20);
    EXPECT_EQ(CardOperation::firstNumber("s5x7"), 5);
    EXPECT_EQ(CardOperation::firstNumber("+"), std::nullopt);
    // A missing number and one that is too large both give nullopt; the optional flag tells them
    // apart.
    bool overflow = false;
    EXPECT_EQ(CardOperation::firstNumber("+99999999999", &overflow), std::nullopt);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(CardOperation::firstNumber("+2147483647"), 2147483647);
}

// Cards built without the library: nothing ties the faces to the card but their names and their
// place under it. The faces have no text meshes, so these tests read curCardText instead of a
// drawn label.
class CardTest : public testsupport::EngineTest {
protected:
    Card* makeCard(const std::string& text) {
        GameObject* go = GameObject::create("Card");
        for (const char* face :
             {"GoodCardSet", "BadCardSet", "ExtraMovesCardSet", "StealCardSet", "UnknownCardSet"}) {
            GameObject* f = GameObject::create(face, go->transform());
            GameObject::create("Normal", f->transform());
            GameObject::create("Blocked", f->transform());
        }
        auto* card = go->addComponent<Card>();
        card->setOperation(text);
        return card;
    }
};

TEST_F(CardTest, FacesAndLabels) {
    // Face names do not follow the kind shown: m2 uses UnknownCardSet, ?+5 uses ExtraMovesCardSet,
    // and ?m2 shows its true label on GoodCardSet. A steal does not count as a good operation,
    // though it raises the picker's number.
    struct Face {
        const char* text;
        const char* face;
        const char* label;
        bool good;
    };
    // The bytes C3 B7 are the division sign in UTF-8. The literal is split before the 2 because
    // the hex escape would otherwise take in that digit as well.
    for (Face f :
         {Face{"+5", "GoodCardSet", "+5", true}, Face{"x3", "GoodCardSet", "x3", true},
          Face{"/2", "BadCardSet",
               "\xC3\xB7"
               "2",
               false},
          Face{"-10", "BadCardSet", "-10", false}, Face{"s20%", "StealCardSet", "Steal 20%", false},
          Face{"m2", "UnknownCardSet", "+2 moves", true}, Face{"?+5", "ExtraMovesCardSet", "?", true},
          Face{"?m2", "GoodCardSet", "+2 moves", true}}) {
        Card* card = makeCard(f.text);
        ASSERT_TRUE(card->curCardSet) << f.text;
        EXPECT_EQ(card->curCardSet->gameObject()->name(), f.face) << f.text;
        EXPECT_EQ(card->curCardSet->curCardText, f.label) << f.text;
        EXPECT_EQ(card->isGoodOperation(), f.good) << f.text;
        int shown = 0;
        for (auto& set : card->allCardsSetConts) shown += set->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << f.text;
    }
}

TEST_F(CardTest, HiddenCardRevealsItsRealFace) {
    Card* card = makeCard("?s5");
    EXPECT_TRUE(card->isUnknown());
    EXPECT_FALSE(card->isSteal());
    card->revealUnknown();
    EXPECT_TRUE(card->isSteal());
    EXPECT_EQ(card->curCardSet->curCardText, "Steal 5");
    Card* lone = makeCard("+");
    EXPECT_EQ(lone->operationNumber(), 0);
}

TEST_F(CardTest, UseChangesPickerFirstOnlyWhenDealtAndOnce) {
    auto* p = GameObject::create("P")->addComponent<game::AICardPlayer>();
    auto* o = GameObject::create("O")->addComponent<game::AICardPlayer>();
    p->init(50, o);
    o->init(80, p);
    Card* card = makeCard("s30");
    // Not dealt yet, so nothing may move. After onDealt the same call takes 30 from the opponent:
    // 50 + 30 = 80 and 80 - 30 = 50.
    card->use(p);
    EXPECT_EQ(p->number, 50);
    card->onDealt();
    card->use(p);
    EXPECT_EQ(p->number, 80);
    EXPECT_EQ(o->number, 50);
    // A card already used must not steal a second time, which would give 110.
    card->use(p);
    EXPECT_EQ(p->number, 80);
}

TEST_F(CardTest, BlockedUntilEveryCardOnTopIsUsed) {
    Card* bottom = makeCard("+1");
    Card* a = makeCard("+2");
    Card* b = makeCard("+3");
    bottom->blockCards = {a, b};
    EXPECT_TRUE(bottom->isBlocked());
    a->onDealt();
    b->onDealt();
    auto* p = GameObject::create("P")->addComponent<game::AICardPlayer>();
    // The player is its own opponent, which is enough here since + cards leave the opponent's
    // number alone.
    p->init(1, p);
    a->use(p);
    EXPECT_TRUE(bottom->isBlocked());
    b->use(p);
    EXPECT_FALSE(bottom->isBlocked());
    // bottom was not dealt, so canBeUsed does not depend on that; use does, as the test before
    // shows.
    EXPECT_TRUE(bottom->canBeUsed());
}

TEST_F(CardTest, InvalidTextsChangeNothingAtRunTime) {
    auto* p = GameObject::create("P")->addComponent<game::AICardPlayer>();
    auto* o = GameObject::create("O")->addComponent<game::AICardPlayer>();
    p->init(50, o);
    o->init(80, p);
    // The same two players take these cards in turn. Each card still ends up used, so a bad text
    // spends the card without touching a number.
    for (const char* text : {"/0", "", "?", "=5", "S5", "M2", "+"}) {
        Card* card = makeCard(text);
        card->onDealt();
        card->use(p);
        EXPECT_TRUE(card->used()) << text;
        EXPECT_EQ(p->number, 50) << text;
        EXPECT_EQ(o->number, 80) << text;
    }
    // A number beyond 32 bits keeps the card's number from before (0 on a fresh card).
    Card* fresh = makeCard("+99999999999");
    EXPECT_EQ(fresh->operationNumber(), 0);
    Card* reused = makeCard("+7");
    reused->setOperation("+99999999999");
    EXPECT_EQ(reused->operationNumber(), 7);
    fresh->onDealt();
    fresh->use(p);
    EXPECT_EQ(p->number, 50);
}

class CardTemplateTest : public dueltest::DuelTest {
protected:
    Card* makeCard(const std::string& text) {
        Card* card = Object::instantiate(library.baseCard.get())->getComponent<Card>();
        card->setOperation(text);
        return card;
    }
};

TEST_F(CardTemplateTest, LabelsAndTheBlockedLookOfTheShippedCard) {
    Card* card = makeCard("/2");
    EXPECT_EQ(card->gameObject()->layer(), game::GameLayers::kCards);
    // Climbs from the label to the root, so a single object on another layer along the way fails
    // the test.
    for (Transform* t = card->curCardSet->normalStateCardTF->transform(); t; t = t->parent())
        EXPECT_EQ(t->gameObject()->layer(), game::GameLayers::kCards);
    EXPECT_EQ(card->allCardsSetConts.size(), 5u);
    game::CardSetCont* face = card->curCardSet.get();
    EXPECT_EQ(face, card->badCardSet.get());
    EXPECT_EQ(face->normalStateCardTF->text(),
              "\xC3\xB7"
              "2");
    EXPECT_EQ(face->blockedStateCardTF->text(),
              "\xC3\xB7"
              "2");
    // Long labels are set smaller so that they stay on the card.
    Card* moves = makeCard("m2");
    EXPECT_EQ(moves->curCardSet->normalStateCardTF->text(), "+2 moves");
    EXPECT_LT(moves->curCardSet->normalStateCardTF->characterSize(),
              face->normalStateCardTF->characterSize());

    Card* onTop = makeCard("+1");
    card->blockCards = {onTop};
    // Before it is dealt a card keeps its free look.
    card->onOtherCardUse();
    EXPECT_FALSE(face->isBlocked());
    // Being dealt is enough to bring up the blocked look; no other card has to be used first.
    card->onDealt();
    EXPECT_TRUE(face->isBlocked());
    EXPECT_FALSE(face->normalStateCont->activeSelf());
    EXPECT_TRUE(face->blockedStateCont->activeSelf());
    auto* p = GameObject::create("P")->addComponent<game::AICardPlayer>();
    p->init(4, p);
    onTop->onDealt();
    onTop->use(p);
    // onOtherCardUse makes the card look at its covering cards again, so it is called by hand
    // after onTop is used.
    card->onOtherCardUse();
    EXPECT_FALSE(face->isBlocked());
    EXPECT_TRUE(face->normalStateCont->activeSelf());
    EXPECT_FALSE(face->blockedStateCont->activeSelf());
}

TEST_F(CardTemplateTest, FacesShowTheirKindByColourAndBlockedOnesSinkBack) {
    // The panel colour of a face in one state.
    auto panel = [](game::CardSetCont* face, const char* state) {
        GameObject* s = game::SceneObjectHelper::getChildByName(face->gameObject(), state);
        return game::SceneObjectHelper::getChildByName(s, "Panel")
            ->getComponent<MeshRenderer>()
            ->sharedMaterial()
            ->color();
    };
    // Compares channels rather than exact colours, so a shade may change as long as its kind stays
    // recognisable.
    struct Kind {
        const char* text;
        bool (*looks)(Color);
    };
    const Kind kinds[] = {
        {"+5", [](Color c) { return c.g > c.r && c.g > c.b; }},                // good: green
        {"-5", [](Color c) { return c.r > c.g && c.r > c.b; }},                // bad: red
        {"s5", [](Color c) { return c.r > c.g && c.b > c.g; }},                // steal: purple
        {"m1", [](Color c) { return c.r > c.b && c.g > c.b && c.r > 0.7f; }},  // extra moves: gold
        {"?+5",
         [](Color c) { return std::fabs(c.r - c.b) < 0.1f && std::fabs(c.g - c.b) < 0.1f; }},  // hidden: grey
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.text);
        game::CardSetCont* face = makeCard(k.text)->curCardSet.get();
        ASSERT_TRUE(face);
        Color normal = panel(face, "Normal"), blocked = panel(face, "Blocked");
        EXPECT_TRUE(k.looks(normal)) << normal.r << "," << normal.g << "," << normal.b;
        // The blocked panel must be clearly darker: a normal sum of 1.5 allows a blocked sum below
        // 0.9.
        EXPECT_LT(blocked.r + blocked.g + blocked.b, 0.6f * (normal.r + normal.g + normal.b));
    }
}

TEST_F(CardTemplateTest, GlowsPulseOutOfStep) {
    // A fixed seed makes the two offsets repeatable, so the comparison at the end cannot fail now
    // and then by chance.
    Random::initState(7);
    std::vector<float> offsets;
    for (int i = 0; i < 2; ++i) {
        Card* card = makeCard("m1");
        auto* glow = card->curCardSet->normalStateCont->getComponentInChildren<game::CardsGlowEffect>();
        ASSERT_TRUE(glow);
        auto* r = glow->getComponentInChildren<MeshRenderer>();
        // Offset and speed are stored in the material, so with a shared one both cards would pulse
        // alike.
        ASSERT_TRUE(r->hasOwnMaterial());
        float offset = r->sharedMaterial()->getFloat("_BlendOffset");
        float speed = r->sharedMaterial()->getFloat("_SpeedMul");
        EXPECT_GE(offset, 0.f);
        EXPECT_LE(offset, 70.f);
        EXPECT_GE(speed, 0.9f);
        EXPECT_LE(speed, 1.5f);
        offsets.push_back(offset);
    }
    EXPECT_NE(offsets[0], offsets[1]);
}

}  // namespace
