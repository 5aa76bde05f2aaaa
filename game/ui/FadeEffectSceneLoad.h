// FadeEffectSceneLoad: fades the screen to a colour, loads a scene while a bar fills, and
// fades back. One fade at a time.
#pragma once

#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class FadeEffectSceneLoad {
public:
    static inline bool areWeFading{false};

    // Loads `scene` (name or path, replacing the open scenes) behind an overlay of `col`;
    // `multiplier` is the change of opacity per second. Refused while a fade runs.
    static void Fade(const std::string& scene, engine::Color col, float multiplier);
    static bool IsFading() { return areWeFading; }
    static void DoneFading() { areWeFading = false; }

private:
    static engine::GameObject* buildOverlay();
};

}  // namespace game
