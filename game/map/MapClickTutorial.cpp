/*
 * Shows the click hint when asked and hides it at the next fight hex click; without a registered
 * hint the static calls do nothing.
 */
#include "game/map/MapClickTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetStatics([] { MapClickTutorial::current = nullptr; });
}

void MapClickTutorial::Activate() {
    if (current) current->activate();
}

void MapClickTutorial::OnFightHexClick() {
    if (current) current->onFightHexClick();
}

void MapClickTutorial::activate() {
    if (isActive) return;
    isActive = true;
    gameObject()->setActive(true);
}

void MapClickTutorial::onFightHexClick() {
    if (!isActive) return;
    isActive = false;
    gameObject()->setActive(false);
}

void MapClickTutorial::awake() {
    // Registering comes before hiding, so Activate can still reach the inactive object.
    current = this;
    gameObject()->setActive(false);
}

}  // namespace game
