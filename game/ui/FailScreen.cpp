#include "game/ui/FailScreen.h"

#include <type_traits>

namespace game {

void FailScreen::Activate(bool animateFade, Callback closeCallback) { (void)animateFade; (void)closeCallback; }

void FailScreen::Close(bool animateFade) { (void)animateFade; }

bool FailScreen::IsActive() { return {}; }

void FailScreen::awake() { }

void FailScreen::onRestartClick() { }

}  // namespace game
