/*
 * Shows the hint at most until the player calls, and remembers in the stored settings that it
 * appeared. start hides the object and hands over to showCheck, which polls until the draw is
 * visible and no map covers it; update then hides the hint again.
 */
#include "game/duel/CoinFlipTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/platform/StoredSettings.h"
#include "engine/tween/TweenEngine.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"

namespace game {

namespace {
constexpr const char* kShownKey = "CoinFlipTutorialWasShown";
}

void CoinFlipTutorial::start() {
    int wasShown = engine::StoredSettings::getIntInRange(kShownKey, 0, 0, 1);
    gameObject()->setActive(false);
    if (wasShown == 1) return;
    // The pointer bobs towards the buttons while the hint shows.
    if (engine::GameObject* pointer =
            SceneObjectHelper::getChildByName(gameObject(), GameSceneNames::kPointer)) {
        engine::tween::localMoveY(pointer->transform(), -40.f, 0.5f)
            .setRelative()
            .setEase(engine::tween::Ease::InOutSine)
            .setLoops(-1, engine::tween::LoopType::Yoyo)
            .setIgnoreTimeScale();
    }
    engine::tween::delayedCall(this, 1.f, [this] { showCheck(); });
}

void CoinFlipTutorial::showCheck() {
    CoinFlipMoveDraw* draw = CoinFlipMoveDraw::current.get();
    bool isMapUp = GameMapsManager::isLoadingMap || GameMap::IsActive();
    if (!draw || !draw->gameObject()->activeInHierarchy() || isMapUp) {
        // Tries again every 0.2 seconds, since the draw may not be up yet when the first check
        // runs.
        engine::tween::delayedCall(this, 0.2f, [this] { showCheck(); });
        return;
    }
    // A player who called before the hint came needs it no more.
    if (!draw->isWaitingForCall()) return;
    // The mark is stored when the hint really appears. A player who called early returned above
    // with it unset, so a later scene can still show the hint.
    engine::StoredSettings::setInt(kShownKey, 1);
    engine::StoredSettings::save();
    isActive = true;
    gameObject()->setActive(true);
}

void CoinFlipTutorial::update() {
    if (!isActive) return;
    CoinFlipMoveDraw* draw = CoinFlipMoveDraw::current.get();
    if (!draw || draw->isFlipping() || !draw->isWaitingForCall()) gameObject()->setActive(false);
}

}  // namespace game
