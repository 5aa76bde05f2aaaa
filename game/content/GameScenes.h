// GameScenes: registers the three scenes of the game (0 loading, 1 game, 2 map) with
// their builders.
#pragma once

namespace game {

class GameScenes {
public:
    static constexpr int kLoading = 0;
    static constexpr int kGame = 1;
    static constexpr int kMap = 2;

    static void registerAll();
};

}  // namespace game
