// AttributionManual: brings up the install-attribution client and logs its answers.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/services/AnalyticsClients.h"

namespace game {

class AttributionManual : public engine::Cloneable<AttributionManual>, public AttributionListener {
public:
    std::string devKey;
    std::string appID;
    bool isDebug = false;
    bool getConversionData = true;
    bool inited = false;

    static inline engine::Ref<AttributionManual> current;
    static inline bool CanBeInitedAutomatic{true};

    static void OnGDPRAndEtcComplete(float initDelay);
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
