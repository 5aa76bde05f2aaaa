// LoadingSceneNames: the names by which the loading scene and the fader find their progress
// bar, used by the builders and the behaviours alike.
#pragma once

namespace game {

struct LoadingSceneNames {
    // Root canvas of the loading scene.
    static constexpr const char* kUi = "UI";
    // The bar's track, and the fill that grows to the right inside it.
    static constexpr const char* kProgressFill = "ProgressFill";
    static constexpr const char* kFill = "Fill";
};

}  // namespace game
