/*
 * Passes the list of objects to hide to the engine's reference remapping.
 */
#include "game/ui/FadeEffectConfig.h"

#include "engine/core/GameObject.h"

namespace game {

void FadeEffectConfig::remapRefs(engine::RefRemap& map) {
    map(objectToHideOnSceneLoad);
}

}  // namespace game
