/*
 * Wires the popup's buttons in awake(), registers the instance in current and hides it until
 * Activate opens it. Accepting writes the marker that IsConsentStored reads back, then closes with
 * a fade. The static calls do nothing while no instance is registered.
 */
#include "game/ui/GDPRPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Application.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/Button.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/content/GameContent.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetConsent([] { GDPRPopUp::current = nullptr; });
// The address comes from the game's settings; the platform opens http(s) addresses only.
void openPrivacyPolicy() {
    engine::Application::openURL(GameContent::get().config.privacyPolicyUrl);
}
}  // namespace

void GDPRPopUp::Activate(bool animateFade, Callback closeCallback) {
    if (GDPRPopUp* p = current.get()) p->activate(animateFade, std::move(closeCallback));
}

void GDPRPopUp::Close(bool animateFade) {
    if (GDPRPopUp* p = current.get()) p->closeWindow(animateFade);
}

// Only the exact marker counts; an absent or different value reads as not accepted.
bool GDPRPopUp::IsConsentStored() {
    return engine::StoredSettings::getString(kConsentKey) == kConsentAccepted;
}

bool GDPRPopUp::IsActive() {
    return current && current->isActive;
}

void GDPRPopUp::awake() {
    current = this;
    // Both buttons open the same address, and a button that is not found is skipped.
    for (const char* name : {"TermsOfServiceBtn", GameSceneNames::kPrivacyPolicyBtn})
        if (auto* b = SceneObjectHelper::getChildComponentByName<engine::Button>(gameObject(), name))
            b->onClick().add(openPrivacyPolicy);
    acceptBtn =
        SceneObjectHelper::getChildComponentByName<engine::Button>(gameObject(), GameSceneNames::kAcceptBtn);
    if (acceptBtn) {
        acceptBtn->onClick().add([this] {
            // The consent marker: from now on the start screen shows its settings button.
            engine::StoredSettings::setString(kConsentKey, kConsentAccepted);
            // Saved before the window starts to close, so the answer does not depend on the fade
            // finishing.
            engine::StoredSettings::save();
            Close(true);
            // The window stays visible during its fade-out; disabling the button keeps a second
            // press from storing again. onOpen() enables it for the next opening.
            if (acceptBtn) acceptBtn->setEnabled(false);
        });
    }
    // Hidden last, once current is set and the buttons are wired, so that Activate can find and
    // show it.
    gameObject()->setActive(false);
}

void GDPRPopUp::onOpen() {
    if (acceptBtn) acceptBtn->setEnabled(true);
}

void GDPRPopUp::remapRefs(engine::RefRemap& map) {
    map(acceptBtn);
}

}  // namespace game
