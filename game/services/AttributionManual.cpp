/*
 * Starts the attribution client once per component, either from start() or on the consent call,
 * and passes the client's answers to its log. Answers travel from the client through a
 * process-wide relay to the component that registered last. CanBeInitedAutomatic and current are
 * static, so the consent call works without a component at hand.
 */
#include "game/services/AttributionManual.h"

#include "engine/core/ProcessState.h"
#include "engine/tween/TweenEngine.h"
#include "game/services/Services.h"

namespace game {

namespace {

constexpr const char* kInitDelayId = "AttributionInitDel";

// The client keeps its listener for the whole process, while the component that registered
// goes with its scene: this relay forwards only while that component exists.
class ListenerRelay : public AttributionListener {
public:
    engine::Ref<AttributionManual> target;

    void onConversionDataSuccess(const std::string& data) override {
        if (target) target->onConversionDataSuccess(data);
    }
    void onConversionDataFail(const std::string& error) override {
        if (target) target->onConversionDataFail(error);
    }
    void onAppOpenAttribution(const std::string& data) override {
        if (target) target->onAppOpenAttribution(data);
    }
    void onAppOpenAttributionFailure(const std::string& error) override {
        if (target) target->onAppOpenAttributionFailure(error);
    }
};

// One relay for the process, so the address given to the client stays valid after a scene and its
// component are gone.
ListenerRelay& relay() {
    static ListenerRelay r;
    return r;
}

engine::ProcessState::Registrar resetStatics([] {
    AttributionManual::current = nullptr;
    AttributionManual::CanBeInitedAutomatic = true;
    // Cleared with the other statics, so that no answer reaches a component from before the reset.
    relay().target = nullptr;
});

}  // namespace

void AttributionManual::awake() {
    current = this;
}

void AttributionManual::start() {
    if (CanBeInitedAutomatic) startClient();
}

void AttributionManual::startClient() {
    // The automatic start and the consent call may both get here; the flag lets only the first
    // through.
    if (inited) return;
    inited = true;
    AttributionClient& client = Services::attribution();
    // Debug mode and listener are set before startSDK(), since the local client reports both in
    // its start line.
    client.setIsDebug(isDebug);
    AttributionListener* listener = nullptr;
    if (getConversionData) {
        relay().target = this;
        listener = &relay();
    }
    client.initSDK(devKey, appID, listener);
    client.startSDK();
}

void AttributionManual::OnGDPRAndEtcComplete(float initDelay) {
    // If no component exists yet, this lets a later one start the client from its own start().
    CanBeInitedAutomatic = true;
    // A start scheduled by an earlier call happens now rather than later.
    engine::tween::completeById(kInitDelayId, false);
    // For example, a call with 5 schedules a start; a second call with 0 completes that one and
    // then calls startClient(), which returns at inited.
    if (initDelay > 0.f) {
        // The callback reads current when it fires, so it starts the component registered then, or
        // none if that one is gone.
        engine::tween::delayedCall(current.get(), initDelay, [] {
            if (current) current->startClient();
        }).setId(kInitDelayId);
    } else if (current) {
        current->startClient();
    }
}

void AttributionManual::onConversionDataSuccess(const std::string& conversionData) {
    AttributionClient& client = Services::attribution();
    client.log("didReceiveConversionData", conversionData);
    client.parse(conversionData);
}

void AttributionManual::onConversionDataFail(const std::string& error) {
    Services::attribution().log("didReceiveConversionDataWithError", error);
}

void AttributionManual::onAppOpenAttribution(const std::string& attributionData) {
    AttributionClient& client = Services::attribution();
    client.log("onAppOpenAttribution", attributionData);
    client.parse(attributionData);
}

void AttributionManual::onAppOpenAttributionFailure(const std::string& error) {
    Services::attribution().log("onAppOpenAttributionFailure", error);
}

}  // namespace game
