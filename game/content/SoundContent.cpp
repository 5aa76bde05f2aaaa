/*
 * Turns the text of the sounds file into SoundRecipe values and checks them, adding each problem
 * to a shared ContentErrors list instead of stopping at the first. loadSounds() reads the file,
 * parseSounds() builds the recipes through the small field readers, and checkIds() then compares
 * them with the ids the game and the themes use. Fields that are absent or refused fall back to
 * defaults, so recipes come back even from a faulty file and the error list has to be consulted.
 * The themes must be in the content before loadSounds() runs.
 */
#include "game/content/SoundContent.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "game/content/ContentFiles.h"
#include "game/content/ContentReader.h"
#include "game/content/GameContent.h"
#include "game/level/SettingConfig.h"
#include "game/services/GameSounds.h"

namespace game {

namespace {

using Json = nlohmann::json;
using Object = ContentReader::Object;
using engine::SoundLayer;
using engine::SoundLfo;
using engine::SoundRecipe;

constexpr size_t kMaxSounds = 256;
constexpr size_t kMaxLayers = 16;

// Uses %g so that limits read naturally in messages: 0.1 stays "0.1", where std::to_string would
// give "0.100000". Six significant digits fit the buffer easily.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

float numberOr(const Object& o, const char* key, double lo, double hi, float fallback) {
    return o.number(key, lo, hi).value_or(fallback);
}

// One number, or two [from, to] for a sweep, each within [lo, hi].
void sweep(const Object& o, const char* key, double lo, double hi, float& from, float& to) {
    // An absent key leaves both outputs as they were, so the caller's defaults survive. A single
    // 440 sets both ends to 440, and [800, 200] is accepted as a falling sweep.
    const Json* v = o.find(key);
    if (!v) return;
    // The size is tested before the elements are indexed; the order of these conditions matters.
    const bool isPair = v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number();
    if (v->is_number() || isPair) {
        const double a = v->is_number() ? v->get<double>() : (*v)[0].get<double>();
        const double b = v->is_number() ? a : (*v)[1].get<double>();
        // Both ends must be in range before either is written, so a half-valid pair changes
        // nothing and ends in the error below.
        if (a >= lo && a <= hi && b >= lo && b <= hi) {
            from = float(a);
            to = float(b);
            return;
        }
    }
    o.error(key, "must be a number or [from, to] from " + numberText(lo) + " to " + numberText(hi) + ", not " +
                     ContentReader::excerpt(*v));
}

// One of `names`; its index, or `fallback` when absent or not one of them (reported).
int choice(const Object& o, const char* key, std::initializer_list<const char*> names, int fallback) {
    // The returned index is cast straight to an enum by the callers, so each list of names has to
    // follow the order of its enum: "lowpass" as the second filter name gives 1.
    std::optional<std::string> t = o.text(key, ContentReader::kMaxNameLength);
    if (!t) return fallback;
    int i = 0;
    std::string list;
    for (const char* n : names) {
        if (*t == n) return i;
        // i both counts and decides on the comma: it is 0 for the first name, which gets none. By
        // the time the error is reported the list holds all the names.
        list += (i++ ? ", " : "") + std::string(n);
    }
    o.error(key, "\"" + *t + "\" is not one of " + list);
    return fallback;
}

SoundLfo readLfo(const Object& layer, const char* key, double maxDepth) {
    SoundLfo lfo;
    std::optional<Object> f = layer.object(key);
    // Without a usable block the result is SoundLfo's own default. maxDepth comes from the caller
    // because the limit differs: 4 for the cutoff, 24 for vibrato and 1 for tremolo.
    if (!f || !f->isValid()) return lfo;
    f->allowOnly({"rate", "depth", "shape"});
    lfo.rate = numberOr(*f, "rate", 0, 50, 0.f);
    lfo.depth = numberOr(*f, "depth", 0, maxDepth, 0.f);
    lfo.shape = engine::LfoShape(choice(*f, "shape", {"sine", "random"}, 0));
    return lfo;
}

SoundLayer readLayer(const Object& f, float soundLength, float nyquist) {
    f.allowOnly({"wave", "start", "length", "gain", "freq", "attack", "decay", "sustain", "release", "filter",
                 "cutoff", "q", "cutoffLfo", "vibrato", "tremolo", "grain", "every", "freqJitter", "gainJitter"});
    SoundLayer l;
    // Without a wave the other fields are not read; the default layer goes back and parseSounds()
    // still adds it to the recipe.
    if (!f.find("wave", true)) return l;
    l.wave = engine::Waveform(choice(f, "wave", {"sine", "triangle", "square", "saw", "noise"}, 0));
    l.start = numberOr(f, "start", 0, soundLength, 0.f);
    l.length = numberOr(f, "length", 0, soundLength, 0.f);
    l.gain = numberOr(f, "gain", 0, 4, 1.f);
    // The upper limit is half the sample rate, the highest frequency that rate can carry: 22050 at
    // 44100.
    sweep(f, "freq", 1, nyquist, l.freqFrom, l.freqTo);
    l.envelope.attack = numberOr(f, "attack", 0, soundLength, l.envelope.attack);
    l.envelope.decay = numberOr(f, "decay", 0, soundLength, l.envelope.decay);
    l.envelope.sustain = numberOr(f, "sustain", 0, 1, l.envelope.sustain);
    l.envelope.release = numberOr(f, "release", 0, soundLength, l.envelope.release);
    l.filter = engine::FilterKind(choice(f, "filter", {"none", "lowpass", "highpass", "bandpass"}, 0));
    sweep(f, "cutoff", 10, nyquist, l.cutoffFrom, l.cutoffTo);
    // A cutoff is demanded only together with a filter; one given without a filter passes.
    if (l.filter != engine::FilterKind::None && !f.find("cutoff")) f.error("cutoff", "is missing (the layer has a filter)");
    l.q = numberOr(f, "q", 0.1, 30, l.q);
    l.cutoffLfo = readLfo(f, "cutoffLfo", 4);
    l.vibrato = readLfo(f, "vibrato", 24);
    l.tremolo = readLfo(f, "tremolo", 1);
    l.grain = numberOr(f, "grain", 0, soundLength, 0.f);
    if (const Json* every = f.find("every")) {
        float lo = 0.f, hi = 0.f;
        sweep(f, "every", 0, 60, lo, hi);
        // sweep() allows falling pairs, so the order is checked here. [2, 5] gives gaps from 2 to
        // 5, a single 3 gives 3 for both, and [5, 2] is reported and stored as 5 and 5.
        if (hi < lo) f.error("every", "must be [shortest, longest] gap, not " + ContentReader::excerpt(*every));
        l.repeatMin = lo;
        l.repeatMax = std::max(lo, hi);
        // A repeating layer needs a grain above 0; an explicit 0 is reported just like a missing
        // one.
        if (l.grain <= 0.f) f.error("grain", "is missing (the layer repeats)");
    }
    l.freqJitter = numberOr(f, "freqJitter", 0, 1, 0.f);
    l.gainJitter = numberOr(f, "gainJitter", 0, 1, 0.f);
    return l;
}

}  // namespace

std::vector<SoundRecipe> SoundContent::parseSounds(const std::string& jsonText, const std::string& file,
                                                   ContentErrors& errors) {
    std::vector<SoundRecipe> sounds;
    ContentReader reader(file, errors);
    if (!reader.parse(jsonText)) return sounds;
    Object root = reader.rootObject();
    root.allowOnly({"sounds"});
    const Json* list = root.list("sounds", kMaxSounds, true);
    if (!list) return sounds;
    std::set<std::string> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        Object f(reader, (*list)[i], "sounds[" + std::to_string(i) + "]");
        // A broken entry is skipped, but the loop goes on, so one run can report problems in
        // several sounds.
        if (!f.isValid()) continue;
        f.allowOnly({"id", "group", "length", "sampleRate", "peak", "gain", "loop", "seed", "priority", "maxVoices",
                     "minInterval", "pitchJitter", "layers"});
        SoundRecipe r;
        r.id = f.text("id", ContentReader::kMaxNameLength, true).value_or("");
        // insert() reports a repeated id through its second value. An empty id is left out of this
        // test, so two sounds without ids are not called duplicates. A duplicate is still added,
        // and checkIds() finds the earlier one.
        if (!r.id.empty() && !ids.insert(r.id).second) f.error("id", "\"" + r.id + "\" is used by an earlier sound");
        r.group = engine::SoundGroup(choice(f, "group", {"effects", "ambience"}, 0));
        r.isLoop = f.boolean("loop").value_or(false);
        r.length = f.number("length", 0.01, 30, true).value_or(0.5f);
        // Applies to loops of either group, not just ambience, and relies on the loop flag being
        // read before the length.
        if (r.isLoop && r.length < kMinAmbienceSeconds)
            f.error("length", "a loop must last at least 8 seconds, not " + numberText(r.length));
        // Length and sample rate must be known before the layers are read, as they set the limits
        // there: at 8000 a layer's frequencies end at 4000.
        r.sampleRate = f.integer("sampleRate", 8000, 48000).value_or(44100);
        r.peak = numberOr(f, "peak", 0.01, 1, r.peak);
        r.gain = numberOr(f, "gain", 0, 2, r.gain);
        r.seed = uint32_t(f.integer("seed", 0, 1000000000).value_or(1));
        r.priority = f.integer("priority", 0, 10).value_or(1);
        r.maxVoices = f.integer("maxVoices", 1, 16).value_or(4);
        r.minInterval = numberOr(f, "minInterval", 0, 5, 0.f);
        r.pitchJitter = numberOr(f, "pitchJitter", 0, 0.5, 0.f);
        const Json* layers = f.list("layers", kMaxLayers, true);
        if (layers && layers->empty()) f.error("layers", "must hold at least one layer");
        // layers is null when the list was missing or refused; the test in the loop condition then
        // skips the loop.
        for (size_t k = 0; layers && k < layers->size(); ++k) {
            Object layer(reader, (*layers)[k], f.field("layers[" + std::to_string(k) + "]"));
            if (layer.isValid()) r.layers.push_back(readLayer(layer, r.length, float(r.sampleRate) / 2.f));
        }
        sounds.push_back(std::move(r));
    }
    return sounds;
}

void SoundContent::checkIds(const std::vector<SoundRecipe>& sounds, const std::string& file,
                            const std::vector<SettingConfig>& themes, ContentErrors& errors) {
    auto find = [&](std::string_view id) -> const SoundRecipe* {
        // Returns the first match, or null; the pointer refers into the caller's vector.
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
        // An empty id means that the theme names no ambience, which is allowed.
        if (id.empty()) continue;
        const SoundRecipe* r = find(id);
        // The null test has to come first. The error is filed under the themes file, since that is
        // where the wrong id stands.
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
    // Runs even after a failed parse. The list is then empty, so each id the game plays is also
    // reported as absent, on top of the parse error.
    checkIds(content.sounds, file, content.themes, errors);
}

}  // namespace game
