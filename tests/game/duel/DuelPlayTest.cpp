/*
 * Plays shipped levels through the real duel objects until the fight starts, and checks that those
 * objects wake correctly in a loaded scene. The parameterised test checks the card layout, then
 * steps the duel: on the human's turn it taps the card picked by bestCardForPerson, otherwise it
 * runs one frame and compares both players' numbers with what CardOperation predicts. Both tests
 * put the progress store and the main camera in place before the duel objects. The fixture's
 * table, human and ai pointers are null until a test fills them.
 */
#include <climits>

#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/TextMesh.h"
#include "game/content/GameContent.h"
#include "game/duel/CardOperation.h"
#include "game/level/LevelObject.h"
#include "tests/game/duel/DuelFixture.h"

using namespace engine;
using dueltest::DuelTest;
using game::Card;
using game::CardOperation;

namespace {

// Plays one shipped level as a person would: taps, at the projected screen point, the free
// card that leaves the player furthest ahead; the computer plays by its own evaluation.
class DuelPlayTest : public DuelTest, public ::testing::WithParamInterface<int> {
protected:
    // Looks one move ahead only. With both sides at 30, a card adding 10 to the player gives 40 -
    // 30 = 10, and one moving 5 from the opponent gives 35 - 25 = 10; the strict comparison then
    // keeps the earlier card. Returns null when no card can be used.
    Card* bestCardForPerson() const {
        Card* best = nullptr;
        // Leads are 64-bit because the difference of two 32-bit totals can reach 4294967295.
        // Starting at the minimum lets the first usable card win even when every choice leaves the
        // player behind.
        int64_t bestLead = INT64_MIN;
        for (const auto& ref : table->curDealData()->cards) {
            if (!ref || !ref->canBeUsed()) continue;
            game::CardUseData d = ref->calculateCardUseData(human);
            int64_t lead = int64_t(CardOperation::saturatingAdd(human->number, d.turnPlayerAddNumber)) -
                           CardOperation::saturatingAdd(ai->number, d.opponentAddNumber);
            if (lead > bestLead) {
                bestLead = lead;
                best = ref.get();
            }
        }
        return best;
    }
};

TEST_P(DuelPlayTest, ShippedLevelPlaysToTheFight) {
    game::GameContent content;
    game::ContentErrors errors;
    game::DuelContent::loadLevels(game::GameContent::defaultAssetsDir(), content, errors);
    const int levelNumber = GetParam();
    // Level numbers start at 1, so level 40 reads index 39; this check must come before the
    // indexing.
    ASSERT_LE(size_t(levelNumber), content.levels.size());
    const game::LevelDataAsset& record = *content.levels[size_t(levelNumber - 1)];
    useLevel(record, levelNumber);
    buildDuelScene();

    // The layout: every deal inside the deal area, no two cards of one layer on top of each other.
    size_t cardCount = 0;
    for (const game::GameDealData& deal : table->deals) {
        std::vector<Card*> cards;
        for (const auto& ref : deal.cards)
            if (ref) cards.push_back(ref.get());
        ASSERT_FALSE(cards.empty());
        cardCount += cards.size();
        for (Card* a : cards) {
            // An unscaled card is 8 by 10, so its half sizes are 4 and 5. At scale 1 the centre
            // may lie up to 19.5 from the middle in x, at scale 0.5 up to 21.5, plus the rounding
            // tolerance.
            const float fit = a->transform()->lossyScale().x;
            EXPECT_LE(std::abs(a->dealPos.x) + 4.f * fit, 23.5f + 0.01f) << a->operation;
            EXPECT_LE(std::abs(a->dealPos.z) + 5.f * fit, 23.5f + 0.01f) << a->operation;
            for (Card* b : cards) {
                // Cards of different depth may cover each other. Each pair comes up twice, once
                // with either card as a, so both scales get applied.
                if (a == b || a->depth != b->depth) continue;
                // A gap on one axis is enough. At scale 1, offsets of 8 and 0 pass, while 7 and 9
                // fail on both axes.
                const bool apart = std::abs(a->dealPos.x - b->dealPos.x) >= 8.f * fit - 0.01f ||
                                   std::abs(a->dealPos.z - b->dealPos.z) >= 10.f * fit - 0.01f;
                EXPECT_TRUE(apart) << a->operation << " and " << b->operation << " overlap";
            }
        }
    }

    table->startGame(record.resolveFirstMoveIsPlayer());
    Card* seen = nullptr;
    // Stays null until the first use, so the turn order is checked from the second use on.
    game::BaseCardsPlayer* expectedMover = nullptr;
    int64_t extraMoves = 0;
    int uses = 0;
    // 18000 passes; a duel that gets stuck leaves the loop and fails the gameFinished check below.
    const int maxFrames = 60 * 300;
    for (int frame = 0; frame < maxFrames && !table->gameFinished(); ++frame) {
        if (human->waitsMove && !human->isCameraAnim) {
            // From the move view every card of the deal lies on the portrait screen.
            for (const auto& ref : table->curDealData()->cards) {
                if (!ref || ref->used()) continue;
                Vec2 p = screenPointOf(ref.get());
                EXPECT_TRUE(p.x > 0.f && p.x < float(Screen::width()) && p.y > 0.f &&
                            p.y < float(Screen::height()))
                    << ref->operation << " at " << p.x << ", " << p.y;
            }
            Card* pick = bestCardForPerson();
            ASSERT_TRUE(pick);
            tapCard(pick);
            // The tap has to end the wait at once. The resulting use is picked up by a later pass
            // through the lower half of the loop.
            ASSERT_FALSE(human->waitsMove) << "the tap missed " << pick->operation;
            continue;
        }
        // Mover and numbers are taken before the frame runs, because a use changes the numbers and
        // may hand the turn over.
        game::BaseCardsPlayer* mover = table->curTurnPlayer();
        const int32_t moverBefore = mover->number;
        const int32_t otherBefore = mover->opponent->number;
        rt.frames(1);
        Card* used = table->recentUsedCard();
        // The same card as last time means that no new use happened in this frame.
        if (used == seen) continue;
        seen = used;
        ++uses;
        if (expectedMover) {
            EXPECT_EQ(mover, expectedMover) << "use " << uses << ": " << used->operation;
        }
        // Picker first, then the opponent, by the card's own arithmetic.
        game::CardUseData d =
            CardOperation::effect(used->operation, used->operationNumber(), moverBefore, otherBefore);
        EXPECT_EQ(mover->number, CardOperation::saturatingAdd(moverBefore, d.turnPlayerAddNumber))
            << used->operation;
        EXPECT_EQ(mover->opponent->number, CardOperation::saturatingAdd(otherBefore, d.opponentAddNumber))
            << used->operation;
        // A card granting 2 raises the count to 2 and its own use lowers it to 1, so the same
        // player moves again. The next plain use lowers it to 0 and still keeps the turn; the one
        // after that passes it on. Further grants add up.
        if (CardOperation::grantsExtraMoves(used->operation)) extraMoves += used->operationNumber();
        if (extraMoves > 0) {
            --extraMoves;
            expectedMover = mover;
        } else {
            expectedMover = mover->opponent.get();
        }
    }
    ASSERT_TRUE(table->gameFinished());
    // Every card placed in any deal is used exactly once and ends up with one of the two players.
    EXPECT_EQ(size_t(uses), cardCount);
    EXPECT_EQ(human->collectedCards.size() + ai->collectedCards.size(), cardCount);
    ASSERT_TRUE(rt.runUntil([&] { return table->fightStarted; }, 1.f));
}

// The upper bound is exclusive, so this runs levels 1 to 40.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, DuelPlayTest, ::testing::Range(1, 41));

// In the game the duel objects are built with the scene and wake when it activates, after
// the progress store and the main camera of the earlier roots.
TEST_F(DuelTest, TheDuelObjectsWakeInOrderInABuiltScene) {
    game::GameSettings::setCurLevel(3);
    Ref<GameObject> levelTemplate;
    {
        SceneManager::CreationScope scope(SceneManager::assetScene());
        levelTemplate = GameObject::create("Level");
        levelTemplate->addComponent<game::LevelObject>();
    }
    // The template reference is captured by value, so the build steps hold it themselves, while
    // the fixture is captured as a plain pointer.
    SceneManager::registerScene(7, "duel", "scenes/duel", [this, levelTemplate](SceneBuild& b) {
        b.step([this, levelTemplate] {
            GameObject* go = GameObject::create("GameSettings");
            auto* gs = go->addComponent<game::GameSettings>();
            gs->CLEAR_SAVES = false;
            gs->baseCard = library.baseCard;
            gs->levelsPrefabs.push_back(levelTemplate);
            // The only record in the store; its two cards are the ones counted in deckCards below.
            gs->levelDataRecords.push_back(
                std::make_shared<game::LevelDataAsset>(dueltest::level({"+1 +2"})));
        });
        b.step([] {
            GameObject* cam = GameObject::create("Main Camera");
            cam->setTag("MainCamera");
            cam->addComponent<Camera>();
        });
        b.step([] { game::DuelContent::buildSceneObjects(); });
    });
    SceneManager::loadScene(7);
    rt.frames(1);
    ASSERT_TRUE(game::CardsMode::current);
    table = game::CardsMode::current.get();
    human = game::CardPlayer::current.get();
    ASSERT_TRUE(human);
    EXPECT_EQ(table->deckCards.size(), 2u);
    EXPECT_EQ(human->number, 30);
    EXPECT_EQ(table->players[1]->number, 30);
    EXPECT_EQ(human->numberTF->text(), "30");
    ASSERT_TRUE(human->playerMoveCamera);
    EXPECT_FALSE(human->playerMoveCamera->gameObject()->activeSelf());
    EXPECT_FALSE(human->moveIndicator->activeSelf());
    // The registered build steps point to this fixture, so they must not outlive the test.
    SceneManager::clearRegisteredScenes();
}

}  // namespace
