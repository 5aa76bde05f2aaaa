#include "game/ui/MobileTopOffsetUI.h"

#include <type_traits>

namespace game {

void MobileTopOffsetUI::start() { }

void MobileTopOffsetUI::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
