/*
 * Takes a soldier from creation to death or cheer. awake() registers it in allChars and keeps its
 * body kinematic; startMove() releases the body and picks the enemy layer; updateMove() then
 * steers it until a collision settles who loses lives. isDead, set in kill(), shuts out further
 * steering and fighting. The rest scale taken in awake() is the base for the pulse and the idle
 * breathing, so a soldier must be scaled before it is activated.
 */
#include "game/services/GameSounds.h"
#include "game/army/Character.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenEngine.h"
#include "game/army/VFXManager.h"

namespace game {

bool Character::isAlive() const {
    return gameObject()->activeInHierarchy() && !isDead;
}

namespace {
engine::ProcessState::Registrar resetChars([] { Character::allChars.clear(); });

constexpr float kTwoPi = 2.f * engine::math::kPi;
}  // namespace

// Soldiers need none of the per-frame hooks: the formation drives their run, and a crowd of
// them should cost the frame loop nothing.
Character::Character() {
    ticks = false;
}

// Leaves out registered, moving and collectFeedbackActive, which start as false; a copied
// registered would make awake() skip adding the copy to allChars. A new field must be added to
// this list by hand, or copies get its default.
Character::Character(const Character& o)
    : Cloneable(o),
      forwardVector(o.forwardVector),
      backVector(o.backVector),
      lives(o.lives),
      speed(o.speed),
      isPlayer(o.isPlayer),
      body(o.body),
      enemyLayer(o.enemyLayer),
      isDead(o.isDead),
      type(o.type),
      initLocSc(o.initLocSc),
      animOffset(o.animOffset),
      isCheering(o.isCheering),
      timeToForceCenterMove(o.timeToForceCenterMove),
      timeStartMoveElapsed(o.timeStartMoveElapsed),
      delayStartMove(o.delayStartMove) {}

void Character::awake() {
    if (!registered) {
        registered = true;
        allChars.emplace_back(this);
    }
    body = getComponent<engine::Rigidbody>();
    if (body) body->setIsKinematic(true);
    initLocSc = transform()->localScale();
    animOffset = engine::Random::range(0.f, kTwoPi);
}

void Character::onDestroy() {
    if (!registered) return;
    registered = false;
    auto it = std::find(allChars.begin(), allChars.end(), this);
    if (it != allChars.end()) allChars.erase(it);
}

void Character::startMove(float delay) {
    if (moving) return;
    moving = true;
    delayStartMove = delay;
    timeStartMoveElapsed = 0.f;
    // Between 1.36 and 2.38 s, drawn per soldier so that the army doesn't turn inwards all at
    // once.
    timeToForceCenterMove = engine::Random::range(0.8f, 1.4f) * 1.7f;
    int own = engine::Layers::nameToLayer(isPlayer ? "PlayerChar" : "AIChar");
    enemyLayer = engine::Layers::nameToLayer(isPlayer ? "AIChar" : "PlayerChar");
    if (own >= 0) gameObject()->setLayer(own);
    if (body) body->setIsKinematic(false);
}

void Character::updateMove(float dt) {
    if (delayStartMove > 0.f) {
        delayStartMove -= dt;
        return;
    }
    if (!moving || isDead) return;
    engine::Vec3 pos = transform()->position();
    engine::Vec3 wanted;
    if (timeStartMoveElapsed < timeToForceCenterMove) {
        timeStartMoveElapsed += dt;
        // The heading shifts from straight ahead (t = 0) to toMiddle (t = 1); at t = 0.25 it is 3
        // parts straight and 1 part middle. After this phase the soldier heads for the world
        // origin.
        float t = engine::math::clamp01(timeStartMoveElapsed / timeToForceCenterMove);
        engine::Vec3 toMiddle = engine::math::normalized(engine::Vec3(-pos.x, pos.y, isPlayer ? 5.f : -5.f));
        engine::Vec3 straight = isPlayer ? forwardVector : backVector;
        wanted = speed * (t * toMiddle + (1.f - t) * straight);
    } else {
        wanted = speed * engine::math::normalized(-pos);
    }
    // Adding just the missing velocity brings the body to the wanted one in a single step,
    // whatever its mass or current motion.
    if (body) body->addForce(wanted - body->velocity(), engine::ForceMode::VelocityChange);
}

void Character::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* otherGo = collision.gameObject.get();
    if (!otherGo || otherGo->layer() != enemyLayer || isDead) return;
    auto* other = otherGo->getComponent<Character>();
    if (!other || other->isDead) return;
    GameSounds::Play(GameSounds::kClash);
    // The smaller count dies and is taken off the larger: 3 against 5 leaves a soldier with 2. If
    // the other soldier is told of the same contact, the isDead checks above keep it from being
    // settled twice.
    if (lives < other->lives) {
        other->lives -= lives;
        kill();
    } else if (lives == other->lives) {
        kill();
        other->kill();
    } else {
        lives -= other->lives;
        other->kill();
    }
}

void Character::kill() {
    if (isDead) return;
    isDead = true;
    namespace tw = engine::tween;
    engine::Transform* t = transform();
    engine::GameObject* go = gameObject();
    if (engine::Random::value() < 0.2f) {
        // One death in five is a flight. The object stays active until the jump ends, but isDead
        // already takes it out of isAlive().
        setEnabled(false);
        float theta = engine::Random::value() * kTwoPi;
        float distance = engine::Random::range(40.f, 70.f) * 1.4f;
        float duration = engine::Random::range(2.f, 3.f) * 0.7f;
        float height = engine::Random::range(25.f, 32.f) * 1.5f;
        engine::Vec3 away(std::sin(theta), 0.f, std::cos(theta));
        // A flight towards the camera would pass through it as a huge blob: those go the other way.
        if (engine::Camera* cam = engine::Camera::main()) {
            engine::Vec3 toCamera = cam->transform()->position() - t->position();
            if (away.x * toCamera.x + away.z * toCamera.z > 0.f) away = -away;
        }
        engine::Vec3 end = t->position() + away * distance;
        tw::jump(t, end, height, 1, duration).setEase(tw::Ease::Linear).onComplete([go] {
            go->setActive(false);
        });
        engine::Vec3 spin = engine::Random::onUnitSphere() * engine::Random::range(0.f, 500.f);
        tw::rotate(t, spin, duration, tw::RotateMode::Fast).setEase(tw::Ease::OutQuad);
        if (body) body->setIsKinematic(true);
        return;
    }
    static const std::string playerKill = "PlayerKillVFX";
    static const std::string aiKill = "AIKillVFX";
    engine::Vec3 at = t->position() + engine::Vec3(0.f, float(type) * 0.3f + 0.5f, 0.f);
    if (engine::GameObject* fx = VFXManager::SetWithPoolAt(isPlayer ? playerKill : aiKill, at)) {
        engine::Transform* ft = fx->transform();
        // Multiplying doesn't build up over reuse, because the pool resets a copy to the
        // original's scale. A type of -1 gives 0.8 of that size, placed 0.2 above the soldier's
        // position.
        ft->setLocalScale(ft->localScale() * (float(type) * 0.2f + 1.f));
    }
    go->setActive(false);
}

void Character::startCheers() {
    if (isCheering) return;
    isCheering = true;
    if (body) body->setIsKinematic(true);
    namespace tw = engine::tween;
    float hop = engine::Random::range(7.f, 9.f);
    float delay = engine::Random::range(0.f, 0.4f);
    // Time follows height, so all hops share one average speed: a hop of 7 rises in about 0.32 s,
    // one of 9 in about 0.41 s.
    float half = hop / 22.f;
    engine::Transform* t = transform();
    tw::moveY(t, t->position().y + hop, half)
        .setDelay(delay)
        .setLoops(-1, tw::LoopType::Yoyo)
        .setEase(tw::Ease::OutQuad);
    engine::Vec3 s = t->localScale();
    // Starts squashed on the ground; the scale tween shares its delay and length with the hop, so
    // the soldier is stretched at the top.
    t->setLocalScale(engine::Vec3(1.2f * s.x, 0.7f * s.y, 1.2f * s.z));
    tw::scale(t, engine::Vec3(0.8f * s.x, 1.3f * s.y, 0.8f * s.z), half)
        .setDelay(delay)
        .setLoops(-1, tw::LoopType::Yoyo)
        .setEase(tw::Ease::OutQuad);
}

void Character::startCollectFeedback() {
    // A runner that arrives during the pulse adds no second one. The flag also holds off the idle
    // breathing, which would overwrite the scale each frame.
    if (collectFeedbackActive) return;
    collectFeedbackActive = true;
    animOffset = 0.f;
    namespace tw = engine::tween;
    // Bound to this soldier: the completion touches it.
    tw::punchScale(transform(), initLocSc * 0.4f, 0.2f, 5, 1.f)
        .setEase(tw::Ease::Linear)
        .setTarget(this)
        .onComplete([this] { collectFeedbackActive = false; });
}

void Character::remapRefs(engine::RefRemap& map) {
    map(body);
}

}  // namespace game
