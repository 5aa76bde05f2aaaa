/*
 * Implements the outside clients locally: game analytics, events and attribution become JSON lines
 * in AnalyticsLog, and haptics become rumble pulses. The ordered JSON type keeps keys as they are
 * listed, so lines have a stable layout. Events wait in memory until flush(), while the other
 * analytics lines are written at the call.
 */
#include "game/services/LocalClients.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "game/services/AnalyticsLog.h"

namespace game {

namespace {
using Json = nlohmann::ordered_json;

const char* statusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}
}  // namespace

void LocalGameAnalytics::initialize() {
    AnalyticsLog::writeLine(Json{{"client", "game-analytics"}, {"type", "initialize"}}.dump());
}

void LocalGameAnalytics::configureBuild(const std::string& build) {
    AnalyticsLog::writeLine(Json{{"client", "game-analytics"}, {"type", "build"}, {"build", build}}.dump());
}

void LocalGameAnalytics::addProgressionEvent(ProgressionStatus status, const std::string& progression) {
    AnalyticsLog::writeLine(Json{
        {"client", "game-analytics"},
        {"type", "progression"},
        {"status", statusName(status)},
        {"progression",
         progression}}.dump());
}

void LocalEventAnalytics::reportEvent(const std::string& name, const AnalyticsParams& params) {
    Json p = Json::object();
    // A repeated key reuses its slot: the last value wins, at the first one's position.
    for (const auto& [key, value] : params) {
        Json& slot = p[key];
        // Assigning the held type keeps numbers distinct: int 3 is written as 3, double 3 as 3.0.
        std::visit([&slot](const auto& v) { slot = v; }, value);
    }
    buffered.push_back(
        Json{{"client", "event-analytics"}, {"type", "event"}, {"name", name}, {"params", p}}.dump());
}

void LocalEventAnalytics::flush() {
    // Two reported events and a flush give three lines: both events in call order, then the flush
    // line, which is written even when nothing was buffered. An event enters the file here, so it
    // can stand after lines of other clients that were called later.
    for (const auto& line : buffered) AnalyticsLog::writeLine(line);
    buffered.clear();
    AnalyticsLog::writeLine(Json{{"client", "event-analytics"}, {"type", "flush"}}.dump());
}

// The key and app id parameters are unnamed, so nothing here can write them out. The listener is
// not owned and has to outlive its use by this client.
void LocalAttribution::initSDK(const std::string&, const std::string&, AttributionListener* listener) {
    conversionListener = listener;
}

// Call after setIsDebug() and initSDK(), whose values this line records.
void LocalAttribution::startSDK() {
    AnalyticsLog::writeLine(Json{{"client", "attribution"},
                                 {"type", "start"},
                                 {"debug", debug},
                                 {"listener", conversionListener != nullptr}}
                                .dump());
}

void LocalAttribution::log(const std::string& method, const std::string& text) {
    AnalyticsLog::writeLine(
        Json{{"client", "attribution"}, {"type", "log"}, {"method", method}, {"text", text}}.dump());
}

std::map<std::string, std::string> LocalAttribution::parse(const std::string& text) {
    std::map<std::string, std::string> out;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so gives an empty map.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Strings are stored without quotes, other values as JSON text: {"a":"x","b":2,"c":null}
        // gives a = x, b = 2, c = null as strings.
        out[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
    }
    return out;
}

LocalHaptics::Pulse LocalHaptics::pulseFor(HapticKind kind) {
    // Impacts grow in strength; notifications last longer, the failure longest and strongest.
    switch (kind) {
        case HapticKind::Light:
            return {0.25f, 15};
        case HapticKind::Medium:
            return {0.5f, 25};
        case HapticKind::Heavy:
            return {0.85f, 40};
        case HapticKind::Success:
            return {0.6f, 60};
        case HapticKind::Warning:
            return {0.75f, 90};
        case HapticKind::Failure:
            return {1.f, 120};
        case HapticKind::Selection:
            return {0.15f, 10};
    }
    // Reached only for a value outside the enum: no strength, no duration.
    return {0.f, 0};
}

void LocalHaptics::play(HapticKind kind) {
    // Silent in the editor whatever the flag says.
    if (!on || engine::Application::isEditor()) return;
    Pulse p = pulseFor(kind);
    engine::Haptics::rumble(p.strength, p.milliseconds);
}

}  // namespace game
