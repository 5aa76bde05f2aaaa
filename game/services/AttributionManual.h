// AttributionManual: brings up the install-attribution client and logs its answers.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/services/AnalyticsClients.h"

namespace game {

class AttributionManual : public engine::Cloneable<AttributionManual>, public AttributionListener {
public:
    // Account settings: handed to the client only, never logged.
    std::string devKey;
    std::string appID;
    bool isDebug = false;
    // Register this component as the client's conversion-data listener.
    bool getConversionData = true;
    // The client has been started by this component.
    bool inited = false;

    // The component last created.
    static inline engine::Ref<AttributionManual> current;
    // Start the client before the component's first frame; true from the process start.
    static inline bool CanBeInitedAutomatic{true};

    // The start request after the player's consent: at once, or after `initDelay` seconds.
    static void OnGDPRAndEtcComplete(float initDelay);
    // Debug mode, initialise (with or without this listener) and start; once per component.
    void startClient();

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

protected:
    void awake() override;
    void start() override;
};

}  // namespace game
