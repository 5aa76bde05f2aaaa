#include "game/ui/InformWindow.h"

#include <type_traits>

namespace game {

void InformWindow::ShowInformByID(const std::string& activationID) { (void)activationID; }

void InformWindow::show() { }

void InformWindow::awake() { }

void InformWindow::onDestroy() { }

}  // namespace game
