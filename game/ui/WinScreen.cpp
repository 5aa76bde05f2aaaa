/*
 * The static calls forward to the one window that awake() put in `current`; with none there,
 * Activate() and Close() do nothing, IsActive() answers false, and a callback passed to Activate()
 * is dropped without being run.
 */
#include "game/ui/WinScreen.h"

#include "engine/core/ProcessState.h"
#include "game/level/GameController.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetWin([] { WinScreen::current = nullptr; });
}

void WinScreen::Activate(bool animateFade, Callback closeCallback) {
    if (WinScreen* w = current.get()) w->activate(animateFade, std::move(closeCallback));
}

void WinScreen::Close(bool animateFade) {
    if (WinScreen* w = current.get()) w->closeWindow(animateFade);
}

bool WinScreen::IsActive() {
    return current && current->isActive;
}

void WinScreen::awake() {
    current = this;
    setUpWindow();
}

void WinScreen::goToNextLevel() {
    if (GameController* gc = GameController::current.get()) gc->restart(false);
}

}  // namespace game
