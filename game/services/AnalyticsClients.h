// The outside analytics and attribution services, as interfaces. Services.h holds the
// instances in use: local ones that write one JSON object per line, or test fakes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

enum class ProgressionStatus { Start, Complete, Fail };

// Named values in insertion order; integers and floating-point values stay apart.
using AnalyticsValue = std::variant<int, double, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class GameAnalyticsClient {
public:
    virtual ~GameAnalyticsClient() = default;
    virtual void initialize() = 0;
    virtual void configureBuild(const std::string& build) = 0;
    virtual void addProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
};

class EventAnalyticsClient {
public:
    virtual ~EventAnalyticsClient() = default;
    // Buffered until flush().
    virtual void reportEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void flush() = 0;
};

class AttributionListener {
public:
    virtual ~AttributionListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void setIsDebug(bool isDebug) = 0;
    // The developer key and app id are account settings: they never reach a log or file.
    virtual void initSDK(const std::string& devKey, const std::string& appID,
                         AttributionListener* listener) = 0;
    virtual void startSDK() = 0;
    virtual void log(const std::string& method, const std::string& text) = 0;
    virtual std::map<std::string, std::string> parse(const std::string& text) = 0;
};

}  // namespace game
