/*
 * Runs the draw from the player's press to the start of the level. awake collects the scene
 * pieces, and later steps check each one for null before using it. The outcome is settled in
 * startFlipping, before the coin moves: the start face and the number of half-turns together fix
 * the final face. updateFlip then draws the way there from the tween's time, and onFlippingEnd
 * compares the final face with the call. The finished draw and the level 1 shortcut both end in
 * startLevel.
 */
#include "game/services/GameSounds.h"
#include "game/duel/CoinFlipMoveDraw.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/CardsMode.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"

namespace game {

namespace {

// The static reference outlives any single draw object, so it is cleared here along with the rest
// of the process state.
engine::ProcessState::Registrar resetStatics([] { CoinFlipMoveDraw::current = nullptr; });

// A named direct child that is active at creation; the draw does without the others.
engine::GameObject* activeChild(const engine::GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    engine::GameObject* child = SceneObjectHelper::getChildByName(parent, name);
    return child && child->activeInHierarchy() ? child : nullptr;
}

void setShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->setActive(shown);
}

}  // namespace

void CoinFlipMoveDraw::awake() {
    current = this;
    engine::GameObject* go = gameObject();
    overlay = go->getComponentInChildren<engine::Canvas>();
    engine::GameObject* overlayGo = overlay ? overlay->gameObject() : nullptr;
    coin3D = activeChild(go, GameSceneNames::kFlipCoin3D);
    coinCont = activeChild(overlayGo, GameSceneNames::kCoin);
    // Faces, messages and buttons are found whether or not they are shown yet.
    heads = SceneObjectHelper::getChildByName(coinCont.get(), GameSceneNames::kHeads);
    tails = SceneObjectHelper::getChildByName(coinCont.get(), GameSceneNames::kTails);
    coinSlotMark =
        SceneObjectHelper::getChildByName(SceneObjectHelper::getChildByName(overlayGo, GameSceneNames::kCoinSlot),
                                        GameSceneNames::kCoinSlotMark);
    winInform = SceneObjectHelper::getChildByName(overlayGo, GameSceneNames::kWinInform);
    loseInform = SceneObjectHelper::getChildByName(overlayGo, GameSceneNames::kLoseInform);
    if (engine::GameObject* b = SceneObjectHelper::getChildByName(overlayGo, GameSceneNames::kHeadsBtn))
        headsBtn = b->getComponent<engine::Button>();
    if (engine::GameObject* b = SceneObjectHelper::getChildByName(overlayGo, GameSceneNames::kTailsBtn))
        tailsBtn = b->getComponent<engine::Button>();

    // Hiding comes after the lookups because activeChild would reject a 3D coin that is already
    // switched off. The flat coin itself stays on; just its faces are hidden.
    setShown(coin3D, false);
    setShown(heads, false);
    setShown(tails, false);
    setShown(winInform, false);
    setShown(loseInform, false);
    // updateFlip builds each pose from these starting values, not from the last frame's, so
    // scaling and rotation do not pile up.
    if (coin3D) {
        engine::Transform* t = coin3D->transform();
        initCoin3DLPos = t->localPosition();
        initCoin3DLRot = t->localRotation();
        initCoin3DLSc = t->localScale();
    }
    if (coinCont) initCoinContLocScale = coinCont->transform()->localScale();
    // The buttons live under this object, so the listeners go with it.
    if (headsBtn) headsBtn->onClick().add([this] { onHeadsBtnClick(); });
    if (tailsBtn) tailsBtn->onClick().add([this] { onTailsBtnClick(); });
}

void CoinFlipMoveDraw::lateUpdate() {
    if (checkedFirstLevel) return;
    // The check repeats each frame until the map is out of the way and the controller is active;
    // checkedFirstLevel then keeps it from running again.
    if (GameMapsManager::isLoadingMap || GameMap::IsActive()) return;
    if (!GameController::current || !GameController::current->gameObject()->activeInHierarchy()) return;
    checkedFirstLevel = true;
    if (GameSettings::curLevel() != 1) return;
    gameObject()->setActive(false);
    engine::tween::delayedCall(this, 1.f, [] { startLevel(GameController::resolveFirstMoveIsPlayer()); });
}

void CoinFlipMoveDraw::startLevel(bool firstMoveIsPlayer) {
    // StartGame must come first: it runs the start callbacks and reports the level start before
    // any cards are in play.
    GameController::StartGame();
    if (CardsMode::current) CardsMode::current->startGame(firstMoveIsPlayer);
}

void CoinFlipMoveDraw::onHeadsBtnClick() {
    onCall(true);
}

void CoinFlipMoveDraw::onTailsBtnClick() {
    onCall(false);
}

// Only the first call counts: a later press must not change the face the spin was set up for.
void CoinFlipMoveDraw::onCall(bool isHeads) {
    if (isCalled || flipping) return;
    isCalled = true;
    // The call has to be stored before startFlipping, which works out the start face from it.
    headsSelected = isHeads;
    startFlipping();
    if (headsBtn) headsBtn->gameObject()->setActive(false);
    if (tailsBtn) tailsBtn->gameObject()->setActive(false);
}

void CoinFlipMoveDraw::startFlipping() {
    if (flipping) return;
    flipping = true;
    GameSounds::Play(GameSounds::kCoinSpin);
    setShown(coin3D, true);
    // Without a flat coin nothing covers the mark, so it is left as it was.
    if (coinCont) setShown(coinSlotMark, false);
    setShown(winInform, false);
    setShown(loseInform, false);

    startFlipIsHeads = engine::Random::value() > 0.5f;
    numFlips = engine::Random::range(15, 23);
    auto data = GameSettings::CurLevelData();
    FirstMoveEnum firstMove = data ? data->firstMove : FirstMoveEnum::PLAYER;
    // RANDOM keeps the face drawn above. Otherwise the start face is worked back from the wanted
    // end: with 16 half-turns and a call of heads it is heads, with 17 it is tails, and both land
    // on heads. AI inverts the start face, which inverts the final face too.
    if (firstMove != FirstMoveEnum::RANDOM) {
        // Lands on the call for PLAYER, on the other face for AI.
        startFlipIsHeads = (numFlips % 2 != 0) != headsSelected;
        if (firstMove == FirstMoveEnum::AI) startFlipIsHeads = !startFlipIsHeads;
    }

    float duration = engine::Random::range(3.f, 4.f);
    engine::tween::value(this, 0.f, 2.f, duration, [this](float t) { updateFlip(t); })
        .setEase(engine::tween::Ease::Linear)
        .onComplete([this] { onFlippingEnd(); });
    // Puts the coin in its start pose at once instead of at the tween's first step.
    updateFlip(0.f);
}

void CoinFlipMoveDraw::updateFlip(float t) {
    const float h = t / 2.f;
    const float a = easeCurve.evaluate(h);
    // The extra half step makes the flat coin stop fully open. With 16 half-turns u ends at 16.5,
    // so k is 16 and the height factor below is sin(pi / 2) = 1. This relies on the curve ending
    // at exactly 1.
    const float u = a * (float(numFlips) + 0.5f);
    const int k = engine::math::floorToInt(u);
    // Grows the coin from 1 to 1.7 times its size at mid-flip and back to 1 at the end.
    const float swell = 1.f + 0.7f * std::sin(engine::math::kPi * h);

    if (coinCont) {
        // At the end k equals numFlips, so this gives the same face as finalFaceIsHeads.
        bool isStartFace = k % 2 == 0;
        bool showHeads = isStartFace == startFlipIsHeads;
        setShown(heads, showHeads);
        setShown(tails, !showHeads);
        // The height closes to zero at every face change.
        float s = std::sin(engine::math::kPi * (float(k) + 1.f - u));
        coinCont->transform()->setLocalScale(initCoinContLocScale * engine::Vec3(swell, swell * s, swell));
    }
    if (coin3D) {
        // The 3D coin takes whole half-turns, without the extra half step. The 180 degree offset
        // stands for heads: 16 half-turns from heads give 2880 + 180 = 3060 degrees, which is 180
        // past a full turn, and 17 from tails give 3060 as well.
        float degrees = a * float(numFlips) * 180.f + (startFlipIsHeads ? 180.f : 0.f);
        engine::Transform* ct = coin3D->transform();
        ct->setLocalRotation(initCoin3DLRot * engine::math::angleAxis(degrees, engine::math::kRight));
        ct->setLocalScale(initCoin3DLSc * swell);
    }
}

void CoinFlipMoveDraw::onFlippingEnd() {
    flipping = false;
    GameSounds::Play(GameSounds::kCoinLand);
    if (coinCont) engine::tween::punchScale(coinCont->transform(), engine::Vec3(-0.15f), 1.f, 5, 1.f);
    if (coin3D) engine::tween::punchScale(coin3D->transform(), initCoin3DLSc * -0.1f, 0.25f, 2, 1.f);

    isPlayerWinner = finalFaceIsHeads() == headsSelected;
    setShown(winInform, isPlayerWinner);
    setShown(loseInform, !isPlayerWinner);

    // The result stays up for 2.5 seconds. The level then starts before the fade, so play begins
    // under the vanishing overlay, and isActive stays true until the fade is done.
    engine::tween::delayedCall(this, 2.5f, [this] {
        startLevel(isPlayerWinner);
        auto* group = gameObject()->getComponent<engine::CanvasGroup>();
        if (!group) group = gameObject()->addComponent<engine::CanvasGroup>();
        engine::tween::fade(group, 0.f, 0.4f).setEase(engine::tween::Ease::Linear).onComplete([this] {
            isActive = false;
            gameObject()->setActive(false);
        });
    });
}

void CoinFlipMoveDraw::remapRefs(engine::RefRemap& map) {
    map(overlay);
    map(coinCont);
    map(heads);
    map(tails);
    map(coin3D);
    map(coinSlotMark);
    map(winInform);
    map(loseInform);
    map(headsBtn);
    map(tailsBtn);
}

}  // namespace game
