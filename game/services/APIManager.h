// APIManager: the one door to advertisements. No ad network is connected: nothing is ever
// ready, every show request answers false and calls none of its callbacks.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace game {

class APIManager : public engine::Cloneable<APIManager> {
public:
    using Callback = std::function<void()>;

    // The configuration surface for an ad network; nothing here reads it.
    bool USE_MEDIATION_DEBUGGER = false;
    float minInterstitialTimeInterval = 30.f;
    bool resetInterstitialTimeIntervalByRewardedAd = true;
    bool resetTimerOnAdEndCallback = false;
    Callback interstitialAvailableHandler;
    float lastAddElapsedSec = 0.f;
    std::string SDKKey = "YOUR_SDK_KEY";
    std::string interstitialAdUnitId = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string rewardedAdUnitId = "YOUR_REWARDED_AD_UNIT_ID";
    std::string bannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";
    std::string interstitialAdUnitIdAndroid = "YOUR_ANDROID_INTERSTITIAL_AD_UNIT_ID";
    std::string rewardedAdUnitIdAndroid = "YOUR_ANDROID_REWARDED_AD_UNIT_ID";
    std::string bannerAdUnitIdAndroid = "YOUR_ANDROID_BANNER_AD_UNIT_ID";
    float bannerInitDelaySec = 15.f;
    engine::Color bannerBackgroundColor = engine::Color::white();
    std::string curTrackPlacement;
    std::string curAdType;
    bool wasAdClick = false;

    static inline engine::Ref<APIManager> instance;
    static inline float LastRewardedAdCallElapsedSec{1000000.f};
    static inline int bannerShowLevel{0};

    static bool IsRewardedAdReady();
    static bool ShowRewardedAd(Callback onSuccess, Callback onFail, const std::string& trackPlacement);
    static bool IsInterstitialReady();
    static bool ShowInterstitial(const std::string& trackPlacement, Callback interstitialEndCallback);
    static void ShowBanner();
    static void HideBanner(bool destroy);
    static bool AppliesConsentDialog();
    static float getLastAdElapsedSec();
    static bool active();

protected:
    void start() override;
};

}  // namespace game
