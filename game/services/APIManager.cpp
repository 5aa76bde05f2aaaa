/*
 * Answers ad requests with fixed values: readiness and show calls return false and the banner
 * calls do nothing. The part with an effect is start(), which takes down the loading overlay once
 * the component runs.
 */
#include "game/services/APIManager.h"

#include "engine/core/ProcessState.h"
#include "game/ui/GameStartLoadingOverlay.h"

namespace game {

namespace {
engine::ProcessState::Registrar resetStatics([] {
    APIManager::instance = nullptr;
    APIManager::LastRewardedAdCallElapsedSec = 1000000.f;
    APIManager::bannerShowLevel = 0;
});
}  // namespace

bool APIManager::IsRewardedAdReady() {
    return false;
}

// Neither callback runs, so a caller has to act on the returned false rather than wait for onFail.
bool APIManager::ShowRewardedAd(Callback onSuccess, Callback onFail, const std::string& trackPlacement) {
    (void)onSuccess;
    (void)onFail;
    (void)trackPlacement;
    return false;
}

bool APIManager::IsInterstitialReady() {
    return false;
}

bool APIManager::ShowInterstitial(const std::string& trackPlacement, Callback interstitialEndCallback) {
    (void)trackPlacement;
    (void)interstitialEndCallback;
    return false;
}

void APIManager::ShowBanner() {}

void APIManager::HideBanner(bool destroy) {
    (void)destroy;
}

bool APIManager::AppliesConsentDialog() {
    return false;
}

// A constant: lastAddElapsedSec is not consulted.
float APIManager::getLastAdElapsedSec() {
    return 0.f;
}

bool APIManager::active() {
    // Tells whether a manager is registered, not whether an ad could be shown.
    return bool(instance);
}

// The facade is up: the start-up cover may go.
void APIManager::start() {
    GameStartLoadingOverlay::Deactivate();
}

}  // namespace game
