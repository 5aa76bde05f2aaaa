/*
 * Puts the world map on screen over a level and takes it away again. Open starts an additive load;
 * once the scene is in, awake creates the current map from its template and switches the level's
 * objects off. Closing runs in reverse behind the overlay: fade in, hide and unload the map scene,
 * show the level's objects, then fade out when the unload is reported. A completed map is replaced
 * by the next template while the camera flies across. The map index and the pending-save flag are
 * static, so they outlive the manager, which goes with its scene.
 */
#include "game/services/GameSounds.h"
#include "game/map/GameMapsManager.h"
#include "game/content/GameScenes.h"

#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMap.h"
#include "game/ui/ScreenChangeOverlay.h"
#include "game/ui/UIManager.h"

namespace game {

using engine::SceneManager;
using engine::StoredSettings;

namespace {
engine::ProcessState::Registrar resetStatics([] {
    GameMapsManager::current = nullptr;
    GameMapsManager::cachedCurGameMapIdx = -1;
    GameMapsManager::isMapIslandsChanging = false;
    GameMapsManager::onSceneLoadedAdded = false;
    GameMapsManager::mapScenePath.clear();
    GameMapsManager::wasOpenFromGame = false;
    GameMapsManager::isLoadingMap = false;
    GameMapsManager::isMapSavePending = false;
});

constexpr float kSwitchSeconds = 1.2f;
const engine::Vec3 kNextMapStep{100.f, 0.f, 0.f};

// The flag gathers a frame's writes into one save: a hex that completes and unlocks two neighbours
// sets three values, and the disk is written once.
void flushMapSaves() {
    if (!GameMapsManager::isMapSavePending) return;
    GameMapsManager::isMapSavePending = false;
    StoredSettings::save();
}
}  // namespace

void GameMapsManager::Open(bool isFromGame) {
    if (SceneManager::scenePathByBuildIndex(GameScenes::kMap).empty()) {
        // Waiting for a map that can never load would hold the level's start for ever.
        engine::Log::error("The world map scene (build index 2) is not in the build settings");
        return;
    }
    wasOpenFromGame = isFromGame;
    isLoadingMap = true;
    // The handlers stay subscribed after the map closes, so they are added at the first opening
    // only; a second pair would handle each load and unload twice.
    if (!onSceneLoadedAdded) {
        SceneManager::sceneLoaded().add([](engine::Scene s, engine::LoadSceneMode) { onSceneLoaded(s); });
        SceneManager::sceneUnloaded().add([](engine::Scene s) { onSceneUnloaded(s); });
        mapScenePath = SceneManager::scenePathByBuildIndex(GameScenes::kMap);
        onSceneLoadedAdded = true;
    }
    SceneManager::loadScene(GameScenes::kMap, engine::LoadSceneMode::Additive);
}

void GameMapsManager::onSceneLoaded(engine::Scene scene) {
    // The handler hears of other scenes too, the level's included, so the path decides whether the
    // map has arrived.
    if (scene.path() != mapScenePath) return;
    isLoadingMap = false;
    SceneManager::setActiveScene(scene);
}

void GameMapsManager::onSceneUnloaded(engine::Scene scene) {
    if (scene.path() != mapScenePath) return;
    // The flag is consumed before the game scene loads, so one opening from the game leads to one
    // reload.
    if (wasOpenFromGame) {
        wasOpenFromGame = false;
        SceneManager::loadScene(GameScenes::kGame);
    }
    ScreenChangeOverlay::FadeOut(nullptr);
}

void GameMapsManager::Close() {
    if (current) current->close();
}

void GameMapsManager::OnGameMapComplete(GameMap* gameMap) {
    if (current) current->onGameMapComplete(gameMap);
}

int GameMapsManager::curGameMapIdx() {
    // -1 means not read yet. The stored value is held to 0 or more, so it can't be mistaken for
    // that mark; the upper bound is checked in awake, where the template count is known.
    if (cachedCurGameMapIdx == -1)
        cachedCurGameMapIdx =
            StoredSettings::getIntInRange(kMapIdxKey, 0, 0, std::numeric_limits<int>::max());
    return cachedCurGameMapIdx;
}

void GameMapsManager::setCurGameMapIdx(int value) {
    cachedCurGameMapIdx = value;
    StoredSettings::setInt(kMapIdxKey, value);
    saveSoon();
}

bool GameMapsManager::IsMapClosing() {
    return current && current->isClosing;
}

void GameMapsManager::saveSoon() {
    isMapSavePending = true;
}

void GameMapsManager::awake() {
    current = this;
    const engine::Scene mapScene = gameObject()->scene();
    const bool isOverLevel = bool(GameController::current);
    if (isOverLevel) {
        // With the default offset a root at x = 5 moves to x = 1005, which keeps the map away from
        // the level's objects.
        for (engine::GameObject* root : mapScene.rootGameObjects())
            root->transform()->setPosition(root->transform()->position() + modeWorldOffset);
    }

    const int count = int(gameMapsPrefabs.size());
    if (count > 0) {
        int idx = curGameMapIdx();
        if (idx < 0 || idx >= count) {
            // Templates were removed since the index was stored: start again from the first.
            engine::Log::warning("Stored curGameMapIdx " + std::to_string(idx) + " is outside the " +
                                 std::to_string(count) + " map templates; showing map 0");
            setCurGameMapIdx(0);
            idx = 0;
        }
        currentGameMap = createMap(idx, nullptr);
    }
    if (currentGameMap) {
        camera = currentGameMap->getComponentInChildren<engine::Camera>();
        if (camera) {
            // The camera has to outlive the first map, whose object is destroyed after a switch,
            // so it becomes a root and keeps its world pose. From then on it no longer shares this
            // manager's root, and hideLevelObjects would hide it if Camera::main() returned it.
            camera->transform()->setParent(nullptr, true);
            camera->gameObject()->setTag("Untagged");
        }
    }

    if (isOverLevel) {
        // The level's event system keeps serving the pointer.
        for (engine::GameObject* root : mapScene.rootGameObjects())
            if (root->getComponent<engine::EventSystem>()) root->setActive(false);
    }
    hideLevelObjects();
}

void GameMapsManager::hideLevelObjects() {
    // Objects are collected first and switched off at the end, so no lookup runs against a
    // half-hidden level. hideAndUnload walks the same list to bring them back.
    deactivatedObjects.clear();
    if (engine::Camera* main = engine::Camera::main())
        if (main->transform()->root() != transform()->root())
            deactivatedObjects.emplace_back(main->gameObject());
    if (UIManager::current) deactivatedObjects.emplace_back(UIManager::current->gameObject());
    if (CoinFlipMoveDraw::current) deactivatedObjects.emplace_back(CoinFlipMoveDraw::current->gameObject());
    if (GameController::current) deactivatedObjects.emplace_back(GameController::current->gameObject());
    const engine::Scene mapScene = gameObject()->scene();
    for (engine::Light* light : engine::GameObject::findObjectsOfType<engine::Light>())
        if (!(light->gameObject()->scene() == mapScene)) deactivatedObjects.emplace_back(light->gameObject());
    for (const auto& obj : deactivatedObjects)
        if (obj) obj->setActive(false);
}

// Returns null for an index out of range, an empty template slot or a template without a GameMap,
// so callers must check. The position is set before an inactive copy is activated, so its
// components wake in their final place.
GameMap* GameMapsManager::createMap(int index, const engine::Vec3* localPosition) {
    if (index < 0 || index >= int(gameMapsPrefabs.size())) return nullptr;
    engine::GameObject* tmpl = gameMapsPrefabs[size_t(index)].get();
    if (!tmpl) return nullptr;
    engine::GameObject* copy = engine::Object::instantiate(tmpl, transform());
    if (localPosition) copy->transform()->setLocalPosition(*localPosition);
    if (!copy->activeSelf()) copy->setActive(true);
    return copy->getComponent<GameMap>();
}

void GameMapsManager::lateUpdate() {
    flushMapSaves();
    // isClosing is already set by now and turns further close() calls away, so this is where a
    // postponed close gets its fade.
    if (isCloseWaitingForCover && !ScreenChangeOverlay::IsActive) {
        isCloseWaitingForCover = false;
        startCloseFade();
    }
}

void GameMapsManager::onDestroy() {
    // Unloaded with the map scene; at shutdown only a clean exit saves.
    if (engine::Runtime::get().isInFrame()) flushMapSaves();
    // A switch cut short by the map closing must not leave the flag set for the next map.
    isMapIslandsChanging = false;
}

void GameMapsManager::close() {
    if (isClosing) return;
    isClosing = true;
    // An overlay still uncovering the screen would refuse the fade: close once it is gone.
    if (ScreenChangeOverlay::IsActive) {
        isCloseWaitingForCover = true;
        return;
    }
    startCloseFade();
}

void GameMapsManager::startCloseFade() {
    engine::GameObject* fader = GameSettings::levelsChangeFader();
    // The fade ends some time later, and the manager may be gone by then; the Ref lets the
    // callback notice.
    engine::Ref<GameMapsManager> self(this);
    ScreenChangeOverlay::FadeIn(
        [self] {
            if (self) self->hideAndUnload();
        },
        fader);
}

void GameMapsManager::hideAndUnload() {
    const engine::Scene mapScene = gameObject()->scene();
    // The unload is asynchronous, so the roots are hidden first; otherwise the map could still
    // show beside the returning level. The active scene is handed over before the map scene goes.
    for (engine::GameObject* root : mapScene.rootGameObjects()) root->setActive(false);
    SceneManager::setActiveScene(SceneManager::sceneAt(0));
    SceneManager::unloadSceneAsync(mapScene);
    for (const auto& obj : deactivatedObjects)
        if (obj) obj->setActive(true);
}

void GameMapsManager::onGameMapComplete(GameMap* gameMap) {
    // Only the map in play may trigger a switch. A second report from the same map is dropped,
    // because currentGameMap has moved on.
    if (!gameMap || gameMap != currentGameMap.get()) return;
    isMapIslandsChanging = true;
    GameSounds::Play(GameSounds::kMapSwitch);
    const int count = int(gameMapsPrefabs.size());
    // With three templates, index 2 becomes 3 and then wraps to 0. Both writes fall in the same
    // frame, so they share one flush.
    setCurGameMapIdx(curGameMapIdx() + 1);
    if (curGameMapIdx() >= count) setCurGameMapIdx(0);

    // Clearing lets this map start afresh when the list comes round again. It must come before
    // destroy(), which removes the hexes that hold the keys.
    gameMap->clearSaves();
    // A flight still running from the switch before ends here.
    if (camera) {
        engine::tween::killTarget(camera->transform());
        engine::tween::killTarget(camera.get());
    }
    if (switchingMapObject) engine::Object::destroy(switchingMapObject.get());
    // The object is kept, still visible, until the flight ends; destroy() takes only its hexes and
    // the component.
    switchingMapObject = gameMap->gameObject();
    gameMap->destroy();

    // The offset adds up, x = 100 at the first switch and 200 at the second, so a new map doesn't
    // land on the one being left, even after the index wraps.
    curNextMapOffset += kNextMapStep;
    currentGameMap = createMap(curGameMapIdx(), &curNextMapOffset);
    engine::Camera* target =
        currentGameMap ? currentGameMap->getComponentInChildren<engine::Camera>() : nullptr;

    if (camera && target) {
        using engine::tween::Ease;
        engine::Transform* from = camera->transform();
        engine::Transform* to = target->transform();
        engine::tween::fieldOfView(camera.get(), target->fieldOfView(), kSwitchSeconds)
            .setEase(Ease::OutQuad);
        engine::tween::rotateQuaternion(from, to->rotation(), kSwitchSeconds).setEase(Ease::OutQuad);
        // The three tweens last equally long, so the move alone reports the end of the flight.
        // Without two cameras there is no flight, and finishSwitch has to run at once or
        // isMapIslandsChanging would stay set.
        engine::tween::move(from, to->position(), kSwitchSeconds)
            .setEase(Ease::OutQuad)
            .onComplete([self = engine::Ref<GameMapsManager>(this)] {
                if (self) self->finishSwitch();
            });
    } else {
        finishSwitch();
    }
    // The tweens were given its view by value, so the new map's own camera can go. It is switched
    // off at once so that it doesn't draw beside the flying one.
    if (target) {
        target->gameObject()->setTag("Untagged");
        target->gameObject()->setActive(false);
        target->setEnabled(false);
        engine::Object::destroy(target->gameObject());
    }
}

void GameMapsManager::finishSwitch() {
    isMapIslandsChanging = false;
    if (switchingMapObject) engine::Object::destroy(switchingMapObject.get());
    switchingMapObject = nullptr;
}

void GameMapsManager::remapRefs(engine::RefRemap& map) {
    map(gameMapsPrefabs);
    map(deactivatedObjects);
    map(currentGameMap);
    map(camera);
    map(switchingMapObject);
}

}  // namespace game
