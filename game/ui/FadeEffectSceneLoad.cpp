#include "game/ui/FadeEffectSceneLoad.h"

#include <type_traits>

namespace game {

void FadeEffectSceneLoad::Fade(const std::string& scene, engine::Color col, float multiplier) { (void)scene; (void)col; (void)multiplier; }

}  // namespace game
