// FadeEffectSceneLoad: fades the screen to a colour, loads a scene while a bar fills, and
// fades back. One fade at a time.
#pragma once

#include <string>

#include "engine/math/Math.h"

namespace game {

class FadeEffectSceneLoad {
public:
    static inline bool areWeFading{false};

    // `multiplier` is the change of opacity per second.
    static void Fade(const std::string& scene, engine::Color col, float multiplier);
    static bool IsFading() { return areWeFading; }
    static void DoneFading() { areWeFading = false; }
};

}  // namespace game
