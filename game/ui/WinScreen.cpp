#include "game/ui/WinScreen.h"

#include <type_traits>

namespace game {

void WinScreen::Activate(bool animateFade, Callback closeCallback) { (void)animateFade; (void)closeCallback; }

void WinScreen::Close(bool animateFade) { (void)animateFade; }

bool WinScreen::IsActive() { return {}; }

void WinScreen::awake() { }

void WinScreen::onRestartClick() { }

}  // namespace game
