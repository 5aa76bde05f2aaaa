#include "game/ui/StartScreen.h"

#include <type_traits>

namespace game {

bool StartScreen::isUIClick() const { return {}; }

void StartScreen::awake() { }

void StartScreen::start() { }

void StartScreen::update() { }

void StartScreen::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
