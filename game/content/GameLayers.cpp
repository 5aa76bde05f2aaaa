/*
 * Names the three physics layers and lets the two character layers collide, all through
 * engine::Layers.
 */
#include "game/content/GameLayers.h"

#include "engine/physics/Layers.h"

namespace game {

void GameLayers::setUp() {
    engine::Layers::define(kCards, "CardsLayer");
    engine::Layers::define(kPlayerChar, "PlayerChar");
    engine::Layers::define(kAIChar, "AIChar");
    engine::Layers::setCollision(kPlayerChar, kAIChar, true);
}

}  // namespace game
