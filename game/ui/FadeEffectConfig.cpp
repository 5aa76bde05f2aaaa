#include "game/ui/FadeEffectConfig.h"

namespace game {

void FadeEffectConfig::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
