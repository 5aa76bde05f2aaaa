/*
 * Draws a random offset and speed factor once, on awake, and writes them to the child renderer's
 * material; without a renderer nothing happens.
 */
#include "game/duel/CardsGlowEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace game {

void CardsGlowEffect::awake() {
    engine::Renderer* r = getComponentInChildren<engine::Renderer>(true);
    if (!r) return;
    const auto& mat = r->material();
    mat->setFloat("_BlendOffset", engine::Random::range(0.f, 70.f));
    mat->setFloat("_SpeedMul", engine::Random::range(0.9f, 1.5f));
}

}  // namespace game
