#include "game/content/GameConfig.h"
#include "game/content/ContentFiles.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {
using Json = nlohmann::json;

template <class T>
void read(const Json& j, const char* key, T& out, const std::string& file, ContentErrors& errors) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const Json::exception&) {
        errors.add(file, key, std::string("has the wrong type (") + it->type_name() + ")");
    }
}
}  // namespace

GameConfig GameConfig::load(const std::filesystem::path& assetsDir, ContentErrors& errors) {
    GameConfig cfg;
    std::filesystem::path path = assetsDir / "game.json";
    std::string file = "assets/game.json";
    std::optional<std::string> text = ContentFiles::read(path);
    if (!text) {
        errors.add(file, "", "is missing");
        return cfg;
    }
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.add(file, "", "is not a JSON object");
        return cfg;
    }
    read(j, "CLEAR_SAVES", cfg.clearSaves, file, errors);
    if (auto ab = j.find("abTest"); ab != j.end() && ab->is_object()) {
        read(*ab, "version", cfg.abTestVersion, file, errors);
        read(*ab, "baseAnalyticsVersion", cfg.baseAnalyticsVersion, file, errors);
        read(*ab, "variants", cfg.abTestVariants, file, errors);
        if (cfg.abTestVariants < 1) errors.add(file, "abTest.variants", "must be at least 1");
    }
    read(j, "privacyPolicyUrl", cfg.privacyPolicyUrl, file, errors);
    if (auto at = j.find("attribution"); at != j.end() && at->is_object()) {
        read(*at, "devKey", cfg.attributionDevKey, file, errors);
        read(*at, "appID", cfg.attributionAppId, file, errors);
        read(*at, "isDebug", cfg.attributionDebug, file, errors);
        read(*at, "getConversionData", cfg.attributionConversionData, file, errors);
    }
    std::string url = cfg.privacyPolicyUrl;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        errors.add(file, "privacyPolicyUrl", "\"" + url + "\" is not an http(s) address");
    return cfg;
}

}  // namespace game
