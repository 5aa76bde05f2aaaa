/*
 * Runs the world map: collects its hexes and areas, plays the completion of a hex won in a duel,
 * routes taps to hexes and reports when all areas are done. A win travels through the stored
 * settings: OnWin() saves the active hex's ID, and the next map picks it up shortly after its
 * first late update and completes that hex. Taps are ignored until that hand-over has happened.
 * Hexes and areas are gathered once in awake(), so later additions are not seen.
 */
#include "game/map/GameMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLookup.h"
#include "game/common/MapSceneNames.h"
#include "game/common/RectTransformExtensions.h"
#include "game/common/SceneObjectHelper.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapClickTutorial.h"
#include "game/map/MapHex.h"
#include "game/map/MapHexesArea.h"

namespace game {

using engine::StoredSettings;

namespace {
engine::ProcessState::Registrar resetStatics([] {
    GameMap::current = nullptr;
    GameMap::curActiveMapHexSaveID.clear();
});

constexpr float kMaxClickDistance = 8000000.f;
// Larger than the longest ray allowed, so the first hit always replaces it.
constexpr float kNoHitDistance = 88888888.f;
}  // namespace

// Moves the active hex's ID from memory to the stored settings, so that it outlasts the scene and
// the process. With no active hex, an ID already waiting there is left untouched.
void GameMap::OnWin() {
    if (!curActiveMapHexSaveID.empty()) {
        StoredSettings::setString(kPendingHexKey, curActiveMapHexSaveID);
        StoredSettings::save();
    }
    curActiveMapHexSaveID.clear();
}

// Reading also consumes the ID, so one win completes its hex once, not on each opening of the map.
std::string GameMap::GetPendingCompleteMapHexSaveID() {
    std::string id = StoredSettings::getString(kPendingHexKey, "");
    if (!id.empty()) {
        StoredSettings::deleteKey(kPendingHexKey);
        GameMapsManager::saveSoon();
    }
    return id;
}

bool GameMap::IsActive() {
    return current && current->isActive;
}

void GameMap::awake() {
    current = this;
    mapHexes.clear();
    for (MapHex* hex : gameObject()->getComponentsInChildren<MapHex>(false)) mapHexes.emplace_back(hex);
    mapHexesAreas.clear();
    for (MapHexesArea* area : gameObject()->getComponentsInChildren<MapHexesArea>(false))
        mapHexesAreas.emplace_back(area);

    mouseHitRectTransforms.clear();
    RectTransformExtensions::appendDescendantRects(gameObject(), mouseHitRectTransforms);
    // Only what takes taps counts here.
    std::erase_if(mouseHitRectTransforms, [](const engine::Ref<engine::RectTransform>& rect) {
        // A rect without a graphic, or whose graphic ignores raycasts, is dropped; otherwise it
        // would swallow taps meant for the hexes beneath it.
        auto* graphic = engine::UiLookup::find<engine::Graphic>(rect->gameObject());
        return !graphic || !graphic->raycastTarget();
    });
}

void GameMap::labelFightHexes() {
    // Any playable hex starts the level the counter stands at.
    const std::string level = std::to_string(GameSettings::curLevel());
    for (const auto& hex : mapHexes) {
        if (!hex || !hex->isFightHex || !hex->unlockedState) continue;
        if (auto* t = SceneObjectHelper::getChildComponentByName<engine::TextMesh>(hex->unlockedState.get(),
                                                                              MapSceneNames::kHexLevelLabel))
            t->setText(level);
    }
}

void GameMap::lateUpdate() {
    if (!completedPendingMapHexSave) runPendingCompletion();
}

void GameMap::runPendingCompletion() {
    // Set first, so that later frames do not run this again.
    completedPendingMapHexSave = true;
    labelFightHexes();

    // Level 1 is played without the map: the first fight hex of the first area counts as won.
    if (GameSettings::curLevel() == 2 && StoredSettings::getIntInRange(kFirstLevelKey, 0, 0, 1) == 0) {
        // Marked as done even when no fight hex is found, so this is tried only once.
        StoredSettings::setInt(kFirstLevelKey, 1);
        GameMapsManager::saveSoon();
        MapHex* firstFight = nullptr;
        if (!mapHexesAreas.empty() && mapHexesAreas.front()) {
            for (const auto& hex : mapHexesAreas.front()->firstAreaMapHexes) {
                if (hex && hex->isFightHex) {
                    firstFight = hex.get();
                    break;
                }
            }
        }
        if (firstFight) {
            // Stored as if the hex had just been won; the delayed call below reads it back after
            // 0.4 s and completes it, and the tutorial follows at 1.2 s.
            StoredSettings::setString(kPendingHexKey, firstFight->saveID);
            engine::tween::delayedCall(this, 1.2f, [] { MapClickTutorial::Activate(); });
        }
    }

    engine::tween::delayedCall(this, 0.4f, [this] {
        // Opens the map to taps, whether or not a win is waiting. An ID that matches no hex has
        // been consumed by then and has no further effect.
        isBusyInitPendings = false;
        std::string id = GetPendingCompleteMapHexSaveID();
        if (id.empty()) return;
        for (const auto& hex : mapHexes) {
            if (hex && hex->saveID == id) {
                hex->setComplete(false);
                break;
            }
        }
    });
}

void GameMap::update() {
    if (GameMapsManager::IsMapClosing()) return;
    if (!mapCompleted && !mapHexesAreas.empty()) {
        // Empty references do not hold the map back; one living area that is not completed does.
        bool isAllCompleted = true;
        for (const auto& area : mapHexesAreas)
            if (area && !area->isCompleted) isAllCompleted = false;
        if (isAllCompleted) {
            // Set before the delay, so the following frames do not schedule the report again.
            mapCompleted = true;
            engine::tween::delayedCall(this, 1.f, [this] { GameMapsManager::OnGameMapComplete(this); });
        }
    }
    routeClick();
}

// Of the locked fight hexes under the ray, the one whose collider is hit closest to the camera
// shakes; all its colliders are compared.
void GameMap::shakeLockedHexUnder(const engine::Ray& ray) {
    MapHex* nearest = nullptr;
    float best = kNoHitDistance;
    for (const auto& hex : mapHexes) {
        if (!hex || !hex->isLocked || !hex->isFightHex) continue;
        for (const auto& collider : hex->clickColliders) {
            engine::RaycastHit hit;
            if (collider && collider->raycast(ray, hit, kMaxClickDistance) && hit.distance < best) {
                best = hit.distance;
                nearest = hex.get();
            }
        }
    }
    if (nearest) nearest->shakeLocked();
}

// Acts on the release of the pointer, and only when no interface element is under it and no hex is
// still animating an earlier click. A playable hex takes priority: locked ones are tried only when
// no playable one was hit.
void GameMap::routeClick() {
    if (isBusyInitPendings || !engine::Input::pointerUp() || isUIClick() ||
        MapHex::isAnyMapHexAnimatingClick())
        return;
    engine::Camera* cam = nullptr;
    if (GameMapsManager::current && GameMapsManager::current->camera &&
        GameMapsManager::current->camera->isActiveAndEnabled())
        cam = GameMapsManager::current->camera.get();
    // If the map manager has no camera in use, the first camera in the scene serves; with none at
    // all the tap is dropped.
    if (!cam) {
        auto cameras = engine::Camera::allCameras();
        if (cameras.empty()) return;
        cam = cameras.front();
    }
    engine::Ray ray = cam->screenPointToRay(engine::Input::pointerPosition());

    MapHex* candidate = nullptr;
    float best = kNoHitDistance;
    for (const auto& hex : mapHexes) {
        if (!hex || hex->isLocked || hex->isComplete || !hex->isFightHex) continue;
        for (const auto& collider : hex->clickColliders) {
            engine::RaycastHit hit;
            if (!collider || !collider->raycast(ray, hit, kMaxClickDistance)) continue;
            if (hit.distance < best) {
                best = hit.distance;
                candidate = hex.get();
            }
            // The first collider hit stands for the whole hex, so the rest are not tested.
            break;
        }
    }
    if (!candidate) {
        shakeLockedHexUnder(ray);
        return;
    }
    candidate->onClick();
    MapClickTutorial::OnFightHexClick();
}

bool GameMap::isUIClick() const {
    return RectTransformExtensions::anyShownHitsMouse(mouseHitRectTransforms);
}

void GameMap::clearSaves() {
    for (const auto& hex : mapHexes)
        if (hex) hex->clearSaves();
}

void GameMap::destroy() {
    for (const auto& hex : mapHexes)
        if (hex) engine::Object::destroy(hex.get());
    // Disabled as well, so that update() handles no more taps while the destruction is pending.
    setEnabled(false);
    engine::Object::destroy(this);
}

void GameMap::remapRefs(engine::RefRemap& map) {
    map(mouseHitRectTransforms);
    map(mapHexes);
    map(mapHexesAreas);
}

}  // namespace game
