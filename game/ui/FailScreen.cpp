/*
 * Forwards the static calls to the instance that awake() stored in current. Before any instance
 * has registered, Activate and Close do nothing and IsActive returns false.
 */
#include "game/ui/FailScreen.h"

#include "engine/core/ProcessState.h"
#include "game/level/GameController.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetFail([] { FailScreen::current = nullptr; });
}

void FailScreen::Activate(bool animateFade, Callback closeCallback) {
    if (FailScreen* w = current.get()) w->activate(animateFade, std::move(closeCallback));
}

void FailScreen::Close(bool animateFade) {
    if (FailScreen* w = current.get()) w->closeWindow(animateFade);
}

bool FailScreen::IsActive() {
    return current && current->isActive;
}

void FailScreen::awake() {
    // The latest instance to wake takes over, so a reloaded scene's window replaces the earlier
    // one.
    current = this;
    setUpWindow();
}

// The same level again, without the map.
void FailScreen::onActionClick() {
    if (GameController* gc = GameController::current.get()) gc->onFailScreenContinueClick();
}

}  // namespace game
