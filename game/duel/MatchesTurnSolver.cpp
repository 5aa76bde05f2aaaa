/*
 * Lets the player pick a match with the pointer and plays the exit of both matches. awake may swap
 * the two positions, update turns a press into a ray against the two colliders, and
 * onMatchSelected records the first pick and schedules the animations. These run on delays counted
 * from the pick: lift first, then this object leaves, then the matches.
 */
#include "game/duel/MatchesTurnSolver.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"

namespace game {

namespace {

constexpr float kPickDistance = 10000000.f;

// Moves and then destroys the object.
void moveAway(engine::GameObject* go, const engine::Vec3& offset, float delay) {
    engine::Ref<engine::GameObject> ref(go);
    engine::tween::move(go->transform(), offset, 0.4f)
        .setRelative()
        .setEase(engine::tween::Ease::InBack)
        .setDelay(delay)
        .onComplete([ref] {
            if (ref) engine::Object::destroy(ref.get());
        });
}

}  // namespace

void MatchesTurnSolver::awake() {
    if (longMatch) longMatchTrigger = longMatch->getComponentInChildren<engine::Collider>();
    if (shortMatch) shortMatchTrigger = shortMatch->getComponentInChildren<engine::Collider>();
    // About half the time the matches trade places. The references stay as they are, so longMatch
    // is still the long one wherever it stands.
    if (longMatch && shortMatch && engine::Random::value() > 0.5f) {
        engine::Transform* a = longMatch->transform();
        engine::Transform* b = shortMatch->transform();
        engine::Vec3 pa = a->position();
        a->setPosition(b->position());
        b->setPosition(pa);
    }
}

void MatchesTurnSolver::update() {
    if (matchSelected || !engine::Input::pointerDown()) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Ray ray = cam->screenPointToRay(engine::Input::pointerPosition());
    engine::RaycastHit hit;
    // The long match is tested first, so it wins when the ray hits both colliders.
    if (longMatchTrigger && longMatchTrigger->raycast(ray, hit, kPickDistance)) {
        onMatchSelected(true);
    } else if (shortMatchTrigger && shortMatchTrigger->raycast(ray, hit, kPickDistance)) {
        onMatchSelected(false);
    }
}

void MatchesTurnSolver::onMatchSelected(bool isLong) {
    if (matchSelected) return;
    matchSelected = true;
    isLongSelectedMatch = isLong;
    engine::GameObject* picked = (isLong ? longMatch : shortMatch).get();
    engine::GameObject* other = (isLong ? shortMatch : longMatch).get();
    // The matches must be detached: this object is destroyed about 1.9 seconds after the pick (1.5
    // delay plus 0.4 move), while they start to leave at 2.2 and would go with it as children.
    for (engine::GameObject* m : {picked, other})
        if (m) m->transform()->setParent(nullptr, true);

    if (picked) {
        engine::Vec3 lift = picked->transform()->up() * 15.f;
        engine::tween::move(picked->transform(), lift, 0.4f)
            .setRelative()
            .setEase(engine::tween::Ease::OutSine);
        if (other) {
            // Follows along the picked match's up direction, not its own, and starts after the
            // first lift has ended.
            engine::tween::move(other->transform(), lift, 0.4f)
                .setRelative()
                .setEase(engine::tween::Ease::OutSine)
                .setDelay(0.55f);
        }
    }

    engine::Ref<engine::GameObject> self(gameObject());
    engine::tween::move(transform(), {-70.f, -20.f, 15.f}, 0.4f)
        .setEase(engine::tween::Ease::OutQuad)
        .setDelay(1.5f)
        .onComplete([self] {
            if (self) engine::Object::destroy(self.get());
        });

    // The match further to the right leaves first.
    engine::GameObject* right = picked;
    engine::GameObject* left = other;
    // Positions are compared at the moment of the pick, before any of the tweens has moved a
    // match.
    if (right && left && left->transform()->position().x > right->transform()->position().x)
        std::swap(right, left);
    if (right) moveAway(right, {50.f, 0.f, 0.f}, 2.2f);
    if (left) moveAway(left, {50.f, 0.f, 0.f}, 2.25f);
}

void MatchesTurnSolver::remapRefs(engine::RefRemap& map) {
    map(longMatch);
    map(shortMatch);
    map(longMatchTrigger);
    map(shortMatchTrigger);
}

}  // namespace game
