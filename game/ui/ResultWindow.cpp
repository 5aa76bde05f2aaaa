#include "game/ui/ResultWindow.h"

#include <type_traits>

namespace game {

void ResultWindow::activate(bool animateFade, Callback closeCallback) { (void)animateFade; (void)closeCallback; }

void ResultWindow::closeWindow(bool animateFade) { (void)animateFade; }

void ResultWindow::setUpWindow() { }

}  // namespace game
