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
    engine::Vec3 forwardVector{0, 0, 1};
    engine::Vec3 backVector{0, 0, -1};
    int32_t lifes = 1;
    float speed = 20.f;
    bool isPlayer = true;
    engine::Ref<engine::Rigidbody> body;
    int32_t enemyLayer = -1;
    bool isDead = false;
    int32_t type = -1;
    engine::Vec3 initLocSc{1.f};
    float animOffset = 0.f;
    bool isCheering = false;
    float timeToForceCenterMove = 0.f;
    float timeStartMoveElapsed = 0.f;
    float delayStartMove = 0.f;

    // Every soldier that exists, in creation order.
    static inline std::vector<engine::Ref<Character>> allChars;

    bool collectFeedbackIsActive() const { return collectFeedbackActive; }
    bool isMoving() const { return moving; }

    virtual void kill();
    void startMove(float delayStartMove);
    void updateMove(float dt);
    void startCheers();
    void startCollectFedback();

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
