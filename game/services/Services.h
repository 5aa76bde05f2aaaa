// Services: the outside clients the game talks to. By default local implementations that
// write one JSON object per line to the analytics file, in call order; tests install fakes.
#pragma once

#include <filesystem>
#include <memory>

#include "game/services/AnalyticsClients.h"
#include "game/services/HapticsPlugin.h"

namespace game {

class Services {
public:
    static GameAnalyticsClient& gameAnalytics();
    static EventAnalyticsClient& eventAnalytics();
    static AttributionClient& attribution();
    static HapticsPlugin& haptics();

    // The local clients write here; an empty path writes nothing.
    static void useAnalyticsFile(const std::filesystem::path& path);
    static void install(std::unique_ptr<GameAnalyticsClient> client);
    static void install(std::unique_ptr<EventAnalyticsClient> client);
    static void install(std::unique_ptr<AttributionClient> client);
    static void install(std::unique_ptr<HapticsPlugin> plugin);
};

}  // namespace game
