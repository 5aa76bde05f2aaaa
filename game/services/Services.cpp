/*
 * Owns one client of each kind and hands out references to them. A getter creates the local
 * implementation when its slot is empty, and install() fills or replaces a slot. A process-state
 * reset drops all clients and closes the analytics file, so the next use starts with fresh local
 * ones.
 */
#include "game/services/Services.h"

#include "engine/core/ProcessState.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/LocalClients.h"

namespace game {

namespace {

struct Installed {
    std::unique_ptr<GameAnalyticsClient> gameAnalytics;
    std::unique_ptr<EventAnalyticsClient> eventAnalytics;
    std::unique_ptr<AttributionClient> attribution;
    std::unique_ptr<HapticsPlugin> haptics;
};

Installed& installed() {
    // Built on first call, so it is ready whichever static initialiser asks first.
    static Installed s;
    return s;
}

engine::ProcessState::Registrar resetServices([] {
    // Destroys the clients, so references obtained earlier must not be kept across a reset; events
    // still buffered go with them.
    installed() = Installed{};
    AnalyticsLog::close();
});

}  // namespace

GameAnalyticsClient& Services::gameAnalytics() {
    auto& s = installed();
    if (!s.gameAnalytics) s.gameAnalytics = std::make_unique<LocalGameAnalytics>();
    return *s.gameAnalytics;
}

EventAnalyticsClient& Services::eventAnalytics() {
    auto& s = installed();
    if (!s.eventAnalytics) s.eventAnalytics = std::make_unique<LocalEventAnalytics>();
    return *s.eventAnalytics;
}

AttributionClient& Services::attribution() {
    auto& s = installed();
    if (!s.attribution) s.attribution = std::make_unique<LocalAttribution>();
    return *s.attribution;
}

HapticsPlugin& Services::haptics() {
    auto& s = installed();
    if (!s.haptics) s.haptics = std::make_unique<LocalHaptics>();
    return *s.haptics;
}

void Services::useAnalyticsFile(const std::filesystem::path& path) {
    AnalyticsLog::open(path);
}

// The previous client is destroyed at once. Installing null empties the slot, and the next getter
// call creates the local client again.
void Services::install(std::unique_ptr<GameAnalyticsClient> client) {
    installed().gameAnalytics = std::move(client);
}
void Services::install(std::unique_ptr<EventAnalyticsClient> client) {
    installed().eventAnalytics = std::move(client);
}
// A new client has not been initialised: an AttributionManual already inited won't start it.
void Services::install(std::unique_ptr<AttributionClient> client) {
    installed().attribution = std::move(client);
}
// The new plug-in keeps its own on/off flag until VibrationController sets it.
void Services::install(std::unique_ptr<HapticsPlugin> plugin) {
    installed().haptics = std::move(plugin);
}

}  // namespace game
