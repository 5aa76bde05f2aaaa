// AssetLibrary: the template objects built from the content, held in the engine's asset
// scene for the life of the runtime (they never run hooks; scenes instantiate them).
#pragma once

#include <array>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

struct GameContent;

class AssetLibrary {
public:
    engine::Ref<engine::GameObject> baseCard;
    // Soldier templates by type (smallest first), for the player's side and the computer's.
    std::array<engine::Ref<engine::GameObject>, 4> playerSoldiers;
    std::array<engine::Ref<engine::GameObject>, 4> aiSoldiers;
    engine::Ref<engine::GameObject> levelsChangeFaderPrefab;
    std::vector<engine::Ref<engine::GameObject>> levelsPrefabs;
    std::vector<engine::Ref<engine::GameObject>> gameMapsPrefabs;

    // Builds every template in the asset scene of the running runtime.
    static void build(const GameContent& content);
    static const AssetLibrary& get();
    static bool isBuilt();
};

}  // namespace game
