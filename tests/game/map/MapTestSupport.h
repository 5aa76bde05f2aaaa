// Small maps for the map tests: map records written in code, built with the game's own template
// builder, and stand-ins for the game scene's objects that the map hides.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/content/MapContent.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/level/GameController.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapHex.h"
#include "game/map/MapHexesArea.h"
#include "game/ui/UIManager.h"

namespace maptest {

inline game::MapRecord::Hex fight(std::string id, int q, int r, std::vector<std::string> next = {}) {
    game::MapRecord::Hex h;
    h.saveID = std::move(id);
    h.q = q;
    h.r = r;
    h.isFightHex = true;
    h.nextMapHexes = std::move(next);
    return h;
}

inline game::MapRecord::Hex scenery(std::string id, int q, int r, std::string kind = "tree") {
    game::MapRecord::Hex h;
    h.saveID = std::move(id);
    h.q = q;
    h.r = r;
    h.scenery = std::move(kind);
    return h;
}

inline game::MapRecord::Area area(std::string name, bool lockedByDefault,
                                  std::vector<game::MapRecord::Hex> hexes,
                                  std::vector<std::string> first = {}, std::vector<std::string> next = {}) {
    game::MapRecord::Area a;
    a.name = std::move(name);
    a.lockedByDefault = lockedByDefault;
    a.hexes = std::move(hexes);
    a.firstAreaMapHexes = std::move(first);
    a.nextAreas = std::move(next);
    return a;
}

inline game::MapRecord map(std::string name, std::vector<game::MapRecord::Area> areas) {
    game::MapRecord m;
    m.name = std::move(name);
    m.sourceName = "assets/maps/" + m.name + ".json";
    m.areas = std::move(areas);
    m.cameraPosition = {0.f, 14.f, -8.f};
    m.cameraLookAt = {0.f, 0.f, 2.f};
    m.cameraFieldOfView = 40.f;
    return m;
}

// A template in the asset scene, as the content builds it.
inline engine::GameObject* buildTemplate(const game::MapRecord& def) {
    engine::SceneManager::CreationScope scope(engine::SceneManager::assetScene());
    return game::MapContent::buildTemplate(def);
}

// A live copy in the active scene; its hexes and areas are awake, its areas start next frame.
inline engine::GameObject* instantiate(const game::MapRecord& def) {
    return engine::Object::instantiate(buildTemplate(def));
}

template <class T>
T* named(const engine::GameObject* root, const std::string& name) {
    for (T* c : root->getComponentsInChildren<T>(true))
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

inline game::MapHex* hex(const engine::GameObject* root, const std::string& id) {
    return named<game::MapHex>(root, "Hex " + id);
}
inline game::MapHexesArea* areaOf(const engine::GameObject* root, const std::string& name) {
    return named<game::MapHexesArea>(root, "Area " + name);
}

inline int stored(const std::string& id) {
    return engine::StoredSettings::getInt(id, -1);
}

// Which state children show: "C", "U", "L", "-" (unavailable), in that order, e.g. "C" or "UL".
inline std::string shown(const game::MapHex* h) {
    std::string s;
    if (h->completeState && h->completeState->activeSelf()) s += "C";
    if (h->unlockedState && h->unlockedState->activeSelf()) s += "U";
    if (h->lockedState && h->lockedState->activeSelf()) s += "L";
    if (h->unavailableState && h->unavailableState->activeSelf()) s += "-";
    return s;
}

// The level flow controller as far as the map sees it: it exists.
class StandInController : public engine::Cloneable<StandInController, game::GameController> {
protected:
    void awake() override { game::GameController::current = this; }
    void start() override {}
    void onDestroy() override {}
};

class StandInHud : public engine::Cloneable<StandInHud, game::UIManager> {
protected:
    void awake() override { game::UIManager::current = this; }
    void start() override {}
    void update() override {}
};

class StandInCoinFlip : public engine::Cloneable<StandInCoinFlip, game::CoinFlipMoveDraw> {
protected:
    void awake() override { game::CoinFlipMoveDraw::current = this; }
    void lateUpdate() override {}
};

// Scene 1: a level waiting under the map, with the objects the map hides.
inline void buildStandInGameScene(engine::SceneBuild& build) {
    build.step([] {
        engine::GameObject* cam = engine::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<engine::Camera>();
        cam->transform()->setPosition({0.f, 20.f, -40.f});
        engine::GameObject::create("Directional Light")->addComponent<engine::Light>();
        engine::GameObject::create("GameController")->addComponent<StandInController>();
        engine::GameObject::create("UIManager")->addComponent<StandInHud>();
        engine::GameObject::create("CoinFlip")->addComponent<StandInCoinFlip>();
    });
}

// Scenes 1 and 2 of the game, with these map templates.
inline void registerScenes(std::vector<engine::Ref<engine::GameObject>> templates) {
    engine::SceneManager::registerScene(1, "game", "scenes/game", buildStandInGameScene);
    engine::SceneManager::registerScene(2, "map", "scenes/map", [templates](engine::SceneBuild& b) {
        game::MapContent::buildMapScene(b, templates);
    });
}

}  // namespace maptest
