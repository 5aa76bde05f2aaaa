/*
 * Sets the vertical scale of idle soldiers from one shared clock, on a single object made at
 * start-up, so that a crowd needs no update of its own.
 */
#include "game/army/IdleCharactersAnim.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/army/Character.h"

namespace game {

namespace {
engine::Runtime::StartupHook createOnStartup([] { IdleCharactersAnim::CreateOnStartup(); });
}  // namespace

void IdleCharactersAnim::CreateOnStartup() {
    engine::GameObject* go = engine::GameObject::create("IdleCharactersAnim");
    go->addComponent<IdleCharactersAnim>();
    engine::SceneManager::dontDestroyOnLoad(go);
}

void IdleCharactersAnim::update() {
    animVal += 2.f * engine::Time::deltaTime();
    for (const auto& ref : Character::allChars) {
        Character* c = ref.get();
        if (!c || c->isDead || c->isMoving() || c->collectFeedbackIsActive() ||
            !c->gameObject()->activeSelf())
            continue;
        engine::Vec3 s = c->initLocSc;
        // Worked out from the rest scale each time, so nothing builds up: a height of 2 swings
        // between 1.8 and 2.2, once in about 3.1 s.
        c->transform()->setLocalScale(
            engine::Vec3(s.x, s.y + s.y * 0.1f * std::sin(c->animOffset + animVal), s.z));
    }
}

}  // namespace game
