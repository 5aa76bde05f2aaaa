#include "game/services/APIManager.h"

#include <type_traits>

namespace game {


bool APIManager::IsRewardedAdReady() { return {}; }

bool APIManager::ShowRewardedAd(Callback onSuccess, Callback onFail, const std::string& trackPlacement) { (void)onSuccess; (void)onFail; (void)trackPlacement; return {}; }

bool APIManager::IsInterstitialReady() { return {}; }

bool APIManager::ShowInterstitial(const std::string& trackPlacement, Callback interstitialEndCalback) { (void)trackPlacement; (void)interstitialEndCalback; return {}; }

void APIManager::ShowBanner() { }

void APIManager::HideBanner(bool destroy) { (void)destroy; }

bool APIManager::AppliesConsestDialog() { return {}; }

float APIManager::getLastAdElapsedSec() { return {}; }

bool APIManager::active() { return {}; }

void APIManager::start() { }

}  // namespace game
