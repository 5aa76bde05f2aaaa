// Fixtures of the duel tests: the real card template, a progress store holding the level
// record, and either the game's own duel objects (table, both players, move view) with a
// main camera, or a bare table with players of the test's choice.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/content/AssetLibrary.h"
#include "game/content/DuelContent.h"
#include "game/content/GameLayers.h"
#include "game/duel/AICardPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardPlayer.h"
#include "game/duel/CardsMode.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelDataAsset.h"
#include "tests/game/duel/LevelText.h"
#include "tests/support/TestRuntime.h"

namespace dueltest {

// Stands in for a side of the duel: records when it is asked to move and, when told to,
// picks the first free card of the current deal at once.
class RecordingPlayer : public engine::Cloneable<RecordingPlayer, game::BaseCardsPlayer> {
public:
    bool isAutoPick = true;
    bool isFlying = false;
    std::vector<float> moveTimes;
    std::vector<std::string>* picks = nullptr;

    void makeMove() override {
        moveTimes.push_back(engine::Time::unscaledTime());
        if (!isAutoPick) return;
        const game::GameDealData* deal = game::CardsMode::current->curDealData();
        for (const auto& ref : deal->cards) {
            if (!ref || !ref->canBeUsed()) continue;
            if (picks) picks->push_back(gameObject()->name() + " " + ref->operation);
            isFlying ? useCard(ref.get()) : onCardChoose(ref.get());
            return;
        }
    }
};

// A table whose army test the test holds.
class HeldCardsMode : public engine::Cloneable<HeldCardsMode, game::CardsMode> {
public:
    static inline bool isArmyBusy = false;

protected:
    bool isAnyArmyBusy() const override { return isArmyBusy; }
};

class DuelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        HeldCardsMode::isArmyBusy = false;
        game::GameLayers::setUp();
        engine::SceneManager::CreationScope scope(engine::SceneManager::assetScene());
        game::DuelContent::buildTemplates(library);
    }

    // A progress store on level counter `levelCounter` that plays `record`.
    void useLevel(const game::LevelDataAsset& record, int levelCounter = 1) {
        game::GameSettings::setCurLevel(levelCounter);
        engine::GameObject* go = engine::GameObject::create("GameSettings");
        go->setActive(false);
        auto* gs = go->addComponent<game::GameSettings>();
        gs->CLEAR_SAVES = false;
        gs->baseCard = library.baseCard;
        go->setActive(true);
        game::GameSettings::instance->chosenLevelData = std::make_shared<game::LevelDataAsset>(record);
    }

    // The game's duel objects and a main camera behind and above the player's army.
    void buildDuelScene() {
        engine::GameObject* cam = engine::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<engine::Camera>();
        cam->transform()->setPosition({0.f, 55.f, -80.f});
        cam->transform()->lookAt({0.f, 0.f, 0.f});
        game::DuelContent::buildSceneObjects();
        table = game::CardsMode::current.get();
        human = game::CardPlayer::current.get();
        ai = table->players[1]->gameObject()->getComponent<game::AICardPlayer>();
    }

    // A table with "DeckPos" and "DealPos" and the given players, entry 0 first; `configure`
    // sets the table up further before it wakes.
    template <class Mode = HeldCardsMode>
    Mode* buildBareTable(game::BaseCardsPlayer* first, game::BaseCardsPlayer* second,
                         const std::function<void(Mode*)>& configure = {}) {
        engine::GameObject* go = engine::GameObject::create("Table");
        go->setActive(false);
        engine::GameObject* deck = engine::GameObject::create("DeckPos", go->transform());
        deck->transform()->setLocalPosition({-22.f, 0.f, 28.f});
        engine::GameObject::create("DealPos", go->transform());
        auto* mode = go->addComponent<Mode>();
        mode->players = {first, second};
        if (configure) configure(mode);
        go->setActive(true);
        table = mode;
        return mode;
    }

    template <class P>
    P* makePlayer(const char* name, bool isPlayer = false) {
        auto* p = engine::GameObject::create(name)->addComponent<P>();
        p->isPlayer = isPlayer;
        return p;
    }

    // The cards of deal `d` by their texts, in grid order.
    game::Card* card(int d, const std::string& text) const {
        for (const auto& ref : table->deals[size_t(d)].cards)
            if (ref && (ref->operation == text)) return ref.get();
        ADD_FAILURE() << "no card " << text << " in deal " << d;
        return nullptr;
    }

    bool waitForHumanMove(float maxSeconds = 10.f) {
        return rt.runUntil([&] { return human->waitsMove && !human->isCameraAnim; }, maxSeconds);
    }

    engine::Vec2 screenPointOf(const game::Card* c) const {
        engine::Vec3 p = engine::Camera::main()->worldToScreenPoint(c->transform()->position());
        return {p.x, p.y};
    }

    void tapCard(const game::Card* c) { rt.tap(screenPointOf(c)); }

    game::AssetLibrary library;
    game::CardsMode* table = nullptr;
    game::CardPlayer* human = nullptr;
    game::AICardPlayer* ai = nullptr;
};

}  // namespace dueltest
