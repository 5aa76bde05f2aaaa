// Character: one soldier. Carries lives, runs at the enemy in the fight, trades lives with
// the first enemy it touches, dies (flung or burst), cheers after a win and pulses when a
// runner merges into it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Character : public engine::Cloneable<Character> {
public:
    Character();
    // A copy is a fresh soldier: it registers, runs and pulses on its own.
    Character(const Character& o);

    engine::Vec3 forwardVector{0, 0, 1};
    engine::Vec3 backVector{0, 0, -1};
    int32_t lives = 1;
    float speed = 20.f;
    bool isPlayer = true;
    engine::Ref<engine::Rigidbody> body;
    int32_t enemyLayer = -1;
    bool isDead = false;
    // Size class for the death effect; nothing assigns it, so it stays -1.
    int32_t type = -1;
    // Local scale at creation: the rest scale for the breathing and the pulse.
    engine::Vec3 initLocSc{1.f};
    // Phase of the idle breathing.
    float animOffset = 0.f;
    bool isCheering = false;
    // Length of the first, straight phase of the run.
    float timeToForceCenterMove = 0.f;
    float timeStartMoveElapsed = 0.f;
    float delayStartMove = 0.f;

    // Every soldier that exists, in creation order.
    static inline std::vector<engine::Ref<Character>> allChars;

    bool collectFeedbackIsActive() const { return collectFeedbackActive; }
    bool isMoving() const { return moving; }
    // On the field: shown and not dead.
    bool isAlive() const;

    virtual void kill();
    // Starts the fight run after `delayStartMove` seconds.
    void startMove(float delayStartMove);
    // One physics step of the run.
    void updateMove(float dt);
    void startCheers();
    // The pulse of a runner merging into this soldier.
    void startCollectFeedback();

protected:
    void awake() override;
    void onDestroy() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void remapRefs(engine::RefRemap& map) override;

private:
    bool collectFeedbackActive = false;
    bool moving = false;
    bool registered = false;
};

}  // namespace game
