#include "game/content/SoundContent.h"

#include <cmath>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "game/content/ContentFiles.h"
#include "game/content/GameContent.h"
#include "game/level/SettingConfig.h"
#include "game/services/GameSounds.h"

namespace game {

namespace {

using Json = nlohmann::json;
using engine::SoundLayer;
using engine::SoundLfo;
using engine::SoundRecipe;

// The fields of one object, each problem reported with its path.
class Fields {
public:
    Fields(const Json& object, std::string path, const std::string& file, ContentErrors& errors)
        : obj(object), at(std::move(path)), fileName(file), errs(errors) {}

    std::string field(const std::string& key) const { return at + "." + key; }
    void error(const std::string& key, const std::string& reason) const {
        errs.add(fileName, field(key), reason);
    }
    const Json* find(const char* key) const {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    void onlyKeys(std::initializer_list<const char*> known) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool isKnown = false;
            for (const char* k : known) isKnown = isKnown || it.key() == k;
            if (!isKnown) error(it.key(), "is not a known field");
        }
    }
    // A number in [lo, hi], or `fallback` when absent or wrong (wrong is reported).
    float number(const char* key, float lo, float hi, float fallback) const {
        const Json* v = find(key);
        if (!v) return fallback;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            error(key, "must be a number, not " + v->dump());
            return fallback;
        }
        double x = v->get<double>();
        if (x < lo || x > hi) {
            error(key, v->dump() + " is outside " + range(lo, hi));
            return fallback;
        }
        return float(x);
    }
    // One number, or two [from, to] for a sweep, each in [lo, hi].
    void sweep(const char* key, float lo, float hi, float& from, float& to) const {
        const Json* v = find(key);
        if (!v) return;
        bool isOk = v->is_number() || (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number());
        if (isOk) {
            double a = v->is_number() ? v->get<double>() : (*v)[0].get<double>();
            double b = v->is_number() ? a : (*v)[1].get<double>();
            if (std::isfinite(a) && std::isfinite(b) && a >= lo && a <= hi && b >= lo && b <= hi) {
                from = float(a);
                to = float(b);
                return;
            }
        }
        error(key, "must be a number or [from, to] within " + range(lo, hi) + ", not " + v->dump());
    }
    std::optional<std::string> text(const char* key, bool isRequired) const {
        const Json* v = find(key);
        if (!v) {
            if (isRequired) error(key, "is missing");
            return std::nullopt;
        }
        if (!v->is_string()) {
            error(key, std::string("must be a text, not ") + v->type_name());
            return std::nullopt;
        }
        return v->get<std::string>();
    }
    // One of `names`; its index, or `fallback`.
    int choice(const char* key, std::initializer_list<const char*> names, int fallback) const {
        std::optional<std::string> t = text(key, false);
        if (!t) return fallback;
        int i = 0;
        std::string list;
        for (const char* n : names) {
            if (*t == n) return i;
            list += (i++ ? ", " : "") + std::string(n);
        }
        error(key, "\"" + *t + "\" is not one of " + list);
        return fallback;
    }
    bool flag(const char* key) const {
        const Json* v = find(key);
        if (!v) return false;
        if (!v->is_boolean()) error(key, "must be true or false, not " + v->dump());
        return v->is_boolean() && v->get<bool>();
    }
    const Json& object() const { return obj; }
    const std::string& path() const { return at; }
    const std::string& file() const { return fileName; }
    ContentErrors& errors() const { return errs; }

private:
    static std::string range(float lo, float hi) {
        auto s = [](float x) {
            std::string t = std::to_string(x);
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.') t.pop_back();
            return t;
        };
        return s(lo) + ".." + s(hi);
    }
    const Json& obj;
    std::string at;
    const std::string& fileName;
    ContentErrors& errs;
};

SoundLfo readLfo(const Fields& layer, const char* key, float maxDepth) {
    SoundLfo lfo;
    const Json* v = layer.find(key);
    if (!v) return lfo;
    if (!v->is_object()) {
        layer.error(key, "must be an object with rate, depth and shape");
        return lfo;
    }
    Fields f(*v, layer.field(key), layer.file(), layer.errors());
    f.onlyKeys({"rate", "depth", "shape"});
    lfo.rate = f.number("rate", 0.f, 50.f, 0.f);
    lfo.depth = f.number("depth", 0.f, maxDepth, 0.f);
    lfo.shape = engine::LfoShape(f.choice("shape", {"sine", "random"}, 0));
    return lfo;
}

SoundLayer readLayer(const Fields& f, float soundLength, float nyquist) {
    f.onlyKeys({"wave", "start", "length", "gain", "freq", "attack", "decay", "sustain", "release",
                "filter", "cutoff", "q", "cutoffLfo", "vibrato", "tremolo", "grain", "every",
                "freqJitter", "gainJitter"});
    SoundLayer l;
    l.wave = engine::Waveform(f.choice("wave", {"sine", "triangle", "square", "saw", "noise"}, 0));
    if (!f.find("wave")) f.error("wave", "is missing");
    l.start = f.number("start", 0.f, soundLength, 0.f);
    l.length = f.number("length", 0.f, soundLength, 0.f);
    l.gain = f.number("gain", 0.f, 4.f, 1.f);
    f.sweep("freq", 1.f, nyquist, l.freqFrom, l.freqTo);
    l.envelope.attack = f.number("attack", 0.f, soundLength, l.envelope.attack);
    l.envelope.decay = f.number("decay", 0.f, soundLength, l.envelope.decay);
    l.envelope.sustain = f.number("sustain", 0.f, 1.f, l.envelope.sustain);
    l.envelope.release = f.number("release", 0.f, soundLength, l.envelope.release);
    l.filter = engine::FilterKind(f.choice("filter", {"none", "lowpass", "highpass", "bandpass"}, 0));
    f.sweep("cutoff", 10.f, nyquist, l.cutoffFrom, l.cutoffTo);
    if (l.filter != engine::FilterKind::None && !f.find("cutoff")) f.error("cutoff", "is missing (the layer has a filter)");
    l.q = f.number("q", 0.1f, 30.f, l.q);
    l.cutoffLfo = readLfo(f, "cutoffLfo", 4.f);
    l.vibrato = readLfo(f, "vibrato", 24.f);
    l.tremolo = readLfo(f, "tremolo", 1.f);
    l.grain = f.number("grain", 0.f, soundLength, 0.f);
    if (const Json* every = f.find("every")) {
        float lo = 0.f, hi = 0.f;
        f.sweep("every", 0.f, 60.f, lo, hi);
        if (hi < lo) f.error("every", "must be [shortest, longest] gap, not " + every->dump());
        l.repeatMin = lo;
        l.repeatMax = std::max(lo, hi);
        if (l.grain <= 0.f) f.error("grain", "is missing (the layer repeats)");
    }
    l.freqJitter = f.number("freqJitter", 0.f, 1.f, 0.f);
    l.gainJitter = f.number("gainJitter", 0.f, 1.f, 0.f);
    return l;
}

}  // namespace

std::vector<SoundRecipe> SoundContent::parseSounds(const std::string& jsonText, const std::string& file,
                                                   ContentErrors& errors) {
    std::vector<SoundRecipe> sounds;
    Json root;
    try {
        root = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        errors.add(file, "", std::string("is not valid JSON (") + e.what() + ")");
        return sounds;
    }
    const Json* list = root.is_object() && root.contains("sounds") ? &root["sounds"] : nullptr;
    if (!list || !list->is_array()) {
        errors.add(file, "sounds", "must be a list");
        return sounds;
    }
    std::set<std::string> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string at = "sounds[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            errors.add(file, at, "must be an object");
            continue;
        }
        Fields f(item, at, file, errors);
        f.onlyKeys({"id", "group", "length", "sampleRate", "peak", "gain", "loop", "seed", "priority",
                    "maxVoices", "minInterval", "pitchJitter", "layers"});
        SoundRecipe r;
        r.id = f.text("id", true).value_or("");
        if (!r.id.empty() && !ids.insert(r.id).second) f.error("id", "\"" + r.id + "\" is used by an earlier sound");
        r.group = engine::SoundGroup(f.choice("group", {"effects", "ambience"}, 0));
        r.isLoop = f.flag("loop");
        r.length = f.number("length", 0.01f, 30.f, 0.5f);
        if (!f.find("length")) f.error("length", "is missing");
        if (r.isLoop && r.length < kMinAmbienceSeconds)
            f.error("length", "a loop must last at least 8 seconds, not " + item["length"].dump());
        r.sampleRate = int(f.number("sampleRate", 8000.f, 48000.f, 44100.f));
        r.peak = f.number("peak", 0.01f, 1.f, r.peak);
        r.gain = f.number("gain", 0.f, 2.f, r.gain);
        r.seed = uint32_t(f.number("seed", 0.f, 1e9f, 1.f));
        r.priority = int(f.number("priority", 0.f, 10.f, 1.f));
        r.maxVoices = int(f.number("maxVoices", 1.f, 16.f, 4.f));
        r.minInterval = f.number("minInterval", 0.f, 5.f, 0.f);
        r.pitchJitter = f.number("pitchJitter", 0.f, 0.5f, 0.f);
        const Json* layers = f.find("layers");
        if (!layers || !layers->is_array() || layers->empty()) {
            f.error("layers", "must be a list of at least one layer");
        } else {
            for (size_t k = 0; k < layers->size(); ++k) {
                const std::string lat = f.field("layers[" + std::to_string(k) + "]");
                if (!(*layers)[k].is_object()) {
                    errors.add(file, lat, "must be an object");
                    continue;
                }
                r.layers.push_back(readLayer(Fields((*layers)[k], lat, file, errors), r.length,
                                             float(r.sampleRate) / 2.f));
            }
        }
        sounds.push_back(std::move(r));
    }
    return sounds;
}

void SoundContent::checkIds(const std::vector<SoundRecipe>& sounds, const std::string& file,
                            const std::vector<SettingConfig>& themes, ContentErrors& errors) {
    auto find = [&](std::string_view id) -> const SoundRecipe* {
        for (const SoundRecipe& r : sounds)
            if (r.id == id) return &r;
        return nullptr;
    };
    for (std::string_view id : GameSounds::kAll) {
        const SoundRecipe* r = find(id);
        if (!r) {
            errors.add(file, "sounds", "has no \"" + std::string(id) + "\" (the game plays it)");
        } else if (r->isLoop) {
            errors.add(file, "sounds", "\"" + std::string(id) + "\" must not loop (the game plays it once)");
        }
    }
    for (size_t i = 0; i < themes.size(); ++i) {
        const std::string& id = themes[i].ambienceSoundID;
        if (id.empty()) continue;
        const SoundRecipe* r = find(id);
        if (!r || !r->isLoop || r->group != engine::SoundGroup::Ambience)
            errors.add("assets/themes.json", "themes[" + std::to_string(i) + "].ambienceSoundID",
                       "\"" + id + "\" is not an ambience loop of " + file);
    }
}

void SoundContent::loadSounds(const std::filesystem::path& assetsDir, GameContent& content,
                              ContentErrors& errors) {
    const std::string file = "assets/sounds.json";
    std::optional<std::string> text = ContentFiles::read(assetsDir / "sounds.json");
    if (!text) {
        errors.add(file, "", "is missing");
        return;
    }
    content.sounds = parseSounds(*text, file, errors);
    checkIds(content.sounds, file, content.themes, errors);
}

}  // namespace game
