#include "game/services/AttributionManual.h"

#include <type_traits>

namespace game {

void AttributionManual::OnGDPRAndEtcComplete(float initDelay) { (void)initDelay; }

void AttributionManual::startClient() { }

void AttributionManual::onConversionDataSuccess(const std::string& conversionData) { (void)conversionData; }

void AttributionManual::onConversionDataFail(const std::string& error) { (void)error; }

void AttributionManual::onAppOpenAttribution(const std::string& attributionData) { (void)attributionData; }

void AttributionManual::onAppOpenAttributionFailure(const std::string& error) { (void)error; }

void AttributionManual::awake() { }

void AttributionManual::start() { }

}  // namespace game
