/*
 * Turns assets/game.json into a GameConfig, starting from the defaults in the struct and
 * overwriting them with the values the reader yields. load fetches the text and hands it to parse,
 * which also works alone on text from elsewhere. Faults are collected in the shared ContentErrors
 * while parsing goes on, so a config comes back either way and the caller has to look at the
 * errors to learn whether the file was accepted.
 */
#include "game/content/GameConfig.h"

#include "engine/platform/Browser.h"
#include "game/content/ContentFiles.h"
#include "game/content/ContentReader.h"

namespace game {

GameConfig GameConfig::load(const std::filesystem::path& assetsDir, ContentErrors& errors) {
    const std::string file = "assets/game.json";
    std::optional<std::string> text = ContentFiles::read(assetsDir / "game.json");
    if (!text) {
        errors.add(file, "", "is missing");
        return {};
    }
    return parse(*text, file, errors);
}

GameConfig GameConfig::parse(const std::string& jsonText, const std::string& file, ContentErrors& errors) {
    GameConfig cfg;
    ContentReader reader(file, errors);
    // Text that does not parse gives back the plain defaults, with the fault recorded through the
    // reader.
    if (!reader.parse(jsonText)) return cfg;
    ContentReader::Object root = reader.rootObject();
    root.allowOnly({"CLEAR_SAVES", "abTest", "privacyPolicyUrl", "attribution"});
    constexpr size_t kName = ContentReader::kMaxNameLength;
    // A setting the reader returns no value for keeps its default: without CLEAR_SAVES the switch
    // stays false.
    cfg.clearSaves = root.boolean("CLEAR_SAVES").value_or(cfg.clearSaves);
    if (auto ab = root.object("abTest")) {
        ab->allowOnly({"version", "baseAnalyticsVersion", "variants"});
        cfg.abTestVersion = ab->text("version", kName).value_or(cfg.abTestVersion);
        cfg.baseAnalyticsVersion = ab->text("baseAnalyticsVersion", kName).value_or(cfg.baseAnalyticsVersion);
        cfg.abTestVariants = ab->integer("variants", 1, kMaxAbTestVariants).value_or(cfg.abTestVariants);
    }
    if (auto url = root.text("privacyPolicyUrl", kMaxUrlLength)) {
        // The rule the browser opens addresses by, so what passes here opens there.
        if (engine::Browser::isAllowedUrl(*url))
            cfg.privacyPolicyUrl = *url;
        else
            root.error("privacyPolicyUrl", ContentReader::excerpt(*url) + " is not an http(s) address with a host");
    }
    if (auto at = root.object("attribution")) {
        at->allowOnly({"devKey", "appID", "isDebug", "getConversionData"});
        cfg.attributionDevKey = at->text("devKey", kMaxKeyLength).value_or(cfg.attributionDevKey);
        cfg.attributionAppId = at->text("appID", kMaxKeyLength).value_or(cfg.attributionAppId);
        cfg.attributionDebug = at->boolean("isDebug").value_or(cfg.attributionDebug);
        cfg.attributionConversionData = at->boolean("getConversionData").value_or(cfg.attributionConversionData);
    }
    return cfg;
}

}  // namespace game
