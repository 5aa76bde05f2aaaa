/*
 * Turns pointer input into card choices for the human side and flies the main camera between its
 * resting pose and a separate move view. makeMove() opens the wait for a card and starts the
 * flight out; update() ignores presses until that flight ends, then picks along a ray and passes
 * the card to useCard(). onUsedCardArrived() sends the camera back. isCameraAnim ties this
 * together: it blocks picks here, and CardsMode holds the turn change while it is set.
 */
#include "game/duel/CardPlayer.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TweenEngine.h"
#include "game/common/GameSceneNames.h"
#include "game/duel/Card.h"
#include "game/duel/CardsMode.h"

namespace game {

namespace tw = engine::tween;

namespace {
engine::ProcessState::Registrar resetCurrent([] { CardPlayer::current = nullptr; });

// Screens narrower than this (width / height) widen the main camera.
constexpr float kDesignAspect = 0.5625f;
constexpr float kCameraFlight = 0.7f;
}  // namespace

bool CardPlayer::IsCameraMoving() {
    return current && current->isCameraAnim;
}

void CardPlayer::awake() {
    BaseCardsPlayer::awake();
    current = this;
    isPlayer = true;
    if (engine::GameObject* view = engine::GameObject::find(GameSceneNames::kPlayerMoveCamera)) {
        playerMoveCamera = view->getComponent<engine::Camera>();
        // Later only the pose and field of view of this object are read, so it can stay inactive.
        view->setActive(false);
    }
    const float aspect = float(engine::Screen::width()) / float(std::max(1, engine::Screen::height()));
    if (aspect < kDesignAspect) {
        // A 1080x2400 screen has aspect 0.45, so 0.1125 * 70 adds 7.875 degrees. The value is kept
        // because setCamera() must add it to the move view as well.
        addonFOV = std::clamp(kDesignAspect - aspect, 0.f, 1.f) * 70.f;
        if (engine::Camera* cam = engine::Camera::main()) cam->setFieldOfView(cam->fieldOfView() + addonFOV);
    }
}

void CardPlayer::makeMove() {
    waitsMove = true;
    setCamera();
}

void CardPlayer::onUsedCardArrived(Card* card) {
    BaseCardsPlayer::onUsedCardArrived(card);
    restoreCamera();
}

// The three tweens share one duration, so the end of the rotation stands for the end of the whole
// flight. Without a main camera the flag is cleared here, since no tween would ever do it and
// picks would stay blocked.
void CardPlayer::flyCamera(const engine::Vec3& pos, const engine::Quat& rot, float fov) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        isCameraAnim = false;
        return;
    }
    engine::Transform* t = cam->transform();
    engine::Ref<CardPlayer> self(this);
    tw::fieldOfView(cam, fov, kCameraFlight).setEase(tw::Ease::OutSine);
    tw::move(t, pos, kCameraFlight).setEase(tw::Ease::OutSine);
    tw::rotateQuaternion(t, rot, kCameraFlight).setEase(tw::Ease::OutSine).onComplete([self] {
        if (self) self->isCameraAnim = false;
    });
}

void CardPlayer::setCamera() {
    // After an extra move the camera may already be at the move view; saving its pose again would
    // overwrite the one to return to.
    if (!playerMoveCamera || isPlayerCamera) return;
    engine::Camera* cam = engine::Camera::main();
    isCameraAnim = true;
    isPlayerCamera = true;
    if (cam) {
        wasCameraFOV = cam->fieldOfView();
        wasCameraPos = cam->transform()->position();
        wasCameraRot = cam->transform()->rotation();
    }
    engine::Transform* view = playerMoveCamera->transform();
    flyCamera(view->position(), view->rotation(), playerMoveCamera->fieldOfView() + addonFOV);
}

void CardPlayer::restoreCamera() {
    if (!playerMoveCamera || !isPlayerCamera) return;
    isCameraAnim = true;
    isPlayerCamera = false;
    // The saved field of view was read after awake() widened the camera, so addonFOV is not added
    // again.
    flyCamera(wasCameraPos, wasCameraRot, wasCameraFOV);
}

Card* CardPlayer::pickCard(engine::Vec2 screenPoint) const {
    engine::Camera* cam = engine::Camera::main();
    CardsMode* table = CardsMode::current.get();
    int layer = engine::Layers::nameToLayer("CardsLayer");
    if (!cam || !table || layer < 0) return nullptr;
    const engine::Ray ray = cam->screenPointToRay(screenPoint);
    Card* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::RaycastHit& hit :
         engine::Physics::raycastAll(ray, 10000.f, 1u << layer, engine::QueryTriggerInteraction::Collide)) {
        engine::GameObject* go = hit.gameObject();
        Card* card = go ? go->getComponentInParent<Card>() : nullptr;
        // Blocked and used cards are skipped rather than ending the search, so a free card behind
        // one can still be picked.
        if (!card || card->dealIdx != table->curDealIdx() || card->isBlocked() || card->used()) continue;
        if (hit.distance < bestDistance) {
            bestDistance = hit.distance;
            best = card;
        }
    }
    return best;
}

void CardPlayer::update() {
    updateHover();
    if (!waitsMove || isCameraAnim || !engine::Input::pointerDown()) return;
    if (Card* card = pickCard(engine::Input::pointerPosition())) {
        // The hover raise and scale are taken off before useCard() gets the card, so its motion
        // starts from the true pose.
        setHovered(nullptr);
        waitsMove = false;
        useCard(card);
    }
}

void CardPlayer::updateHover() {
    Card* over = nullptr;
    if (waitsMove && !isCameraAnim) over = pickCard(engine::Input::pointerPosition());
    // A card on its way somewhere keeps its own motion.
    if (over && over != hoveredCard.get() && engine::tween::isTweening(over->transform())) over = nullptr;
    if (over != hoveredCard.get()) setHovered(over);
}

// Raise and scale are applied relative to the current transform and undone by the exact inverse:
// scale 1 becomes 1.08 and is divided back to 1. Each raise therefore needs exactly one matching
// release.
void CardPlayer::setHovered(Card* card) {
    if (Card* old = hoveredCard.get()) {
        engine::Transform* t = old->transform();
        t->setLocalScale(t->localScale() / kHoverScale);
        t->setPosition(t->position() - engine::Vec3(0.f, kHoverLift, 0.f));
    }
    hoveredCard = card;
    if (card) {
        engine::Transform* t = card->transform();
        t->setLocalScale(t->localScale() * kHoverScale);
        t->setPosition(t->position() + engine::Vec3(0.f, kHoverLift, 0.f));
    }
}

void CardPlayer::remapRefs(engine::RefRemap& map) {
    BaseCardsPlayer::remapRefs(map);
    map(hoveredCard);
    map(playerMoveCamera);
}

}  // namespace game
