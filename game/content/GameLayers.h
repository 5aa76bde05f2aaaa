// GameLayers: the physics layers of the game and which of them collide.
#pragma once

namespace game {

class GameLayers {
public:
    static constexpr int kCards = 8;
    static constexpr int kPlayerChar = 9;
    static constexpr int kAIChar = 10;

    // "CardsLayer", "PlayerChar" and "AIChar"; the two armies collide with each other.
    // Safe to call more than once.
    static void setUp();
};

}  // namespace game
