// The local stand-ins for the outside clients: they write what the game asks of them to
// the analytics file, never a key, secret or id.
#pragma once

#include <vector>

#include "game/services/AnalyticsClients.h"
#include "game/services/HapticsPlugin.h"

namespace game {

class LocalGameAnalytics : public GameAnalyticsClient {
public:
    void initialize() override;
    void configureBuild(const std::string& build) override;
    void addProgressionEvent(ProgressionStatus status, const std::string& progression) override;
};

class LocalEventAnalytics : public EventAnalyticsClient {
public:
    void reportEvent(const std::string& name, const AnalyticsParams& params) override;
    void flush() override;

private:
    std::vector<std::string> buffered;
};

class LocalAttribution : public AttributionClient {
public:
    void setIsDebug(bool isDebug) override { debug = isDebug; }
    void initSDK(const std::string& devKey, const std::string& appID, AttributionListener* listener) override;
    void startSDK() override;
    void log(const std::string& method, const std::string& text) override;
    std::map<std::string, std::string> parse(const std::string& text) override;

private:
    bool debug = false;
    AttributionListener* conversionListener = nullptr;
};

// Plays each feedback kind as one rumble of the platform's haptic device (none: nothing).
class LocalHaptics : public HapticsPlugin {
public:
    struct Pulse {
        float strength;
        int milliseconds;
    };
    static Pulse pulseFor(HapticKind kind);

    bool isOn() const override { return on; }
    void setOn(bool value) override { on = value; }
    void play(HapticKind kind) override;

private:
    bool on = true;
};

}  // namespace game
