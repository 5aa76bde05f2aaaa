/*
 * Holds the title overlay on screen until play begins, then switches its own object off. start
 * collects the rectangles that isUIClick tests and hooks up the settings button; update then polls
 * the stored consent to show that button, and the game state to leave.
 */
#include "game/ui/StartScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameSceneNames.h"
#include "game/common/RectTransformExtensions.h"
#include "game/common/SceneObjectHelper.h"
#include "game/level/GameController.h"
#include "game/ui/GDPRPopUp.h"
#include "game/ui/GameStartLoadingOverlay.h"
#include "game/ui/SettingsPopup.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetStart([] { StartScreen::current = nullptr; });
}

void StartScreen::awake() {
    current = this;
}

void StartScreen::start() {
    // Emptied first, so that rectangles already in the list are not kept or added twice.
    mouseHitRectTransforms.clear();
    RectTransformExtensions::appendDescendantRects(gameObject(), mouseHitRectTransforms);

    settingsBtn = SceneObjectHelper::getChildComponentByName<engine::Button>(gameObject(),
                                                                             GameSceneNames::kSettingsBtn);
    if (settingsBtn) {
        // Hidden until update has seen the stored consent.
        settingsBtn->gameObject()->setActive(false);
        settingsBtn->onClick().add([] { SettingsPopup::Activate(true, nullptr); });
    }
    // Nothing else asks for the consent, and the settings stay out of reach without it.
    if (!GDPRPopUp::IsConsentStored()) GDPRPopUp::Activate(true, nullptr);
}

void StartScreen::update() {
    if (engine::Button* b = settingsBtn.get()) {
        // Shown only once the consent marker has been stored.
        const bool isShown = GDPRPopUp::IsConsentStored();
        if (b->gameObject()->activeSelf() != isShown) b->gameObject()->setActive(isShown);
    }
    // Both conditions count: a game that has started under the loading overlay leaves this screen
    // up until the overlay is gone.
    if (!GameStartLoadingOverlay::IsActive && GameController::GameStarted) gameObject()->setActive(false);
}

bool StartScreen::isUIClick() const {
    return RectTransformExtensions::anyShownHitsMouse(mouseHitRectTransforms);
}

void StartScreen::remapRefs(engine::RefRemap& map) {
    map(settingsBtn);
    map(mouseHitRectTransforms);
}

}  // namespace game
