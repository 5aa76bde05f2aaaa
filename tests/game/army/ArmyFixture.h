// Shared set-up of the army tests: a fresh runtime with the game's layers and soldier
// templates, a stand-in duel (a table with two card players) and helpers that build armies
// and play cards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/army/ArmyController.h"
#include "game/army/ArmyControllerDirect.h"
#include "game/army/ArmyFormation.h"
#include "game/army/Character.h"
#include "game/content/ArmyContent.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameLayers.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardsMode.h"
#include "tests/support/TestRuntime.h"

namespace armytest {

using Layout = game::ArmyContent::FormationLayout;

// Types 1, 40, 1600 (three blocks of 50 in one line each) and the like.
inline std::vector<Layout> singleLines(int formations) {
    std::vector<Layout> out;
    float gaps[] = {1.2f, 1.7f, 2.3f, 3.f};
    for (int i = 0; i < formations; ++i) out.push_back({50, 1, gaps[i], 1.4f});
    return out;
}

class ArmyTest : public testsupport::EngineTest {
protected:
    game::AssetLibrary lib;
    game::CardsMode* table = nullptr;
    game::BaseCardsPlayer* player = nullptr;
    game::BaseCardsPlayer* ai = nullptr;

    void SetUp() override {
        game::GameLayers::setUp();
        engine::SceneManager::CreationScope scope(engine::SceneManager::assetScene());
        game::ArmyContent::buildTemplates(lib);
    }

    // The table of the duel with no level data and its two players at their start numbers.
    // The table is switched off, so only what the tests do with cards happens.
    void makeDuel(int32_t playerNumber, int32_t aiNumber) {
        engine::GameObject* go = engine::GameObject::create("CardsMode");
        go->setActive(false);
        engine::GameObject::create("DeckPos", go->transform());
        engine::GameObject::create("DealPos", go->transform());
        table = go->addComponent<game::CardsMode>();
        player = engine::GameObject::create("Player")->addComponent<game::BaseCardsPlayer>();
        player->isPlayer = true;
        ai = engine::GameObject::create("AI")->addComponent<game::BaseCardsPlayer>();
        ai->isPlayer = false;
        table->players = {player, ai};
        go->setActive(true);
        table->setEnabled(false);
        player->init(playerNumber, ai);
        ai->init(aiNumber, player);
    }

    game::ArmyController* makeArmy(bool isPlayer, const std::vector<Layout>& formations,
                                   bool isDirect = false) {
        engine::GameObject* go = game::ArmyContent::createArmy(
            isPlayer ? "PlayerArmy" : "AIArmy", isPlayer, isPlayer ? lib.playerSoldiers : lib.aiSoldiers,
            formations, game::ArmyContent::kFrontDistance, isDirect);
        return go->getComponent<game::ArmyController>();
    }

    // Uses a card of `operation` for `by`, the mover of this turn.
    game::Card* useCard(const std::string& operation, game::BaseCardsPlayer* by) {
        auto* card = engine::GameObject::create("Card " + operation)->addComponent<game::Card>();
        card->setOperation(operation);
        card->onDealt();
        table->curTurn = table->players[0] == by ? 0 : 1;
        card->use(by);
        return card;
    }

    static std::vector<int32_t> shown(const game::ArmyController* a) { return a->formationNumActiveChars; }

    static int activeSoldiers(const game::ArmyFormation* f) {
        int n = 0;
        for (const auto& c : f->characters())
            if (c && c->gameObject()->activeSelf()) ++n;
        return n;
    }

    static game::ArmyFormation* formation(const game::ArmyController* a, size_t i) {
        return a->allFormations[i].get();
    }

    static game::Character* soldier(const game::ArmyController* a, size_t f, int slot) {
        return formation(a, f)->characters()[size_t(slot)].get();
    }

    static engine::Vec3 basePos(const game::ArmyController* a) {
        return a->baseObject->transform()->position();
    }

    // Frames until `done` holds; the number of frames run, or -1 after `maxFrames`.
    int framesUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            rt.frames(1);
        }
        return done() ? maxFrames : -1;
    }
};

}  // namespace armytest
