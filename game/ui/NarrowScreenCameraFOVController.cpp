#include "game/ui/NarrowScreenCameraFOVController.h"

#include <type_traits>

namespace game {

void NarrowScreenCameraFOVController::awake() { }

void NarrowScreenCameraFOVController::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
