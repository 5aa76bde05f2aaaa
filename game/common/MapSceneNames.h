// MapSceneNames: the names by which the world map's behaviours find their objects, used by the
// map builder and the behaviours alike.
#pragma once

namespace game {

struct MapSceneNames {
    // A hex's four looks, one shown at a time.
    static constexpr const char* kCompleteState = "CompleteState";
    static constexpr const char* kUnlockedState = "UnlockedState";
    static constexpr const char* kLockedState = "LockedState";
    static constexpr const char* kUnavailableState = "UnavailableState";
    // The level number on a playable hex's look.
    static constexpr const char* kHexLevelLabel = "LevelTF";
};

}  // namespace game
