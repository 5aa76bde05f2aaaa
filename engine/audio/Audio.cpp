/*
 * Turns requests made by sound id into playback on a fixed set of numbered voices. The static
 * functions of Audio forward to an AudioModule held by the Runtime, which owns the device, the
 * table of loaded sounds and the state of each voice; a voice number means the same voice here and
 * in the device. start() has to come before loadSounds(), which fills the table that play() and
 * playAmbience() search, and starting again empties it. At the end of each frame update() moves
 * the fades, sends changed gains, advances the device and frees the voices that have ended.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SoftwareMixer.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace engine {

namespace {

// Voices 0 to 15 are for effects, 16 and 17 for ambience. The loops below rely on the effects
// coming first.
constexpr int kVoices = Audio::kEffectVoices + Audio::kAmbienceVoices;
// Headroom: a full-scale sound on a full group still leaves room for others.
constexpr float kListenerGain = 0.8f;
// Used when the ambience group is switched on or off; a change of bed takes the longer
// kAmbienceFadeSeconds.
constexpr float kSwitchFadeSeconds = 0.3f;

// A loaded recipe plus its handle in the current device. A buffer of -1 means the device did not
// take the samples, and such a sound is refused when asked for.
struct Sound {
    std::string id;
    SoundGroup group = SoundGroup::Effects;
    int buffer = -1;
    float gain = 1.f;
    int priority = 1;
    int maxVoices = 4;
    float minInterval = 0.f;
    float pitchJitter = 0.f;
    bool isLoop = false;
    // Far in the past, so the first play passes the interval test even when the clock stands at 0.
    double lastStart = -1e9;
};

// What the module believes a device voice is doing. The sound is an index into the sounds table,
// and -1 marks the voice as free, so the table must not be replaced while voices still refer to
// it.
struct Voice {
    int sound = -1;
    double startTime = 0;
    // Gains before the group's: the sound's own times the fade.
    float fade = 1.f;
    float fadeTarget = 1.f;
    // Change of the fade per second, without a sign; update() takes the direction from the target.
    float fadeRate = 0.f;
};

class AudioModule : public RuntimeModule {
public:
    std::unique_ptr<AudioDevice> device;
    AudioConfig config;
    std::vector<Sound> sounds;
    std::array<Voice, kVoices> voices{};
    // Both arrays are indexed by the value of SoundGroup, so the values used must stay 0 and 1.
    std::array<bool, 2> isGroupOn{true, true};
    std::array<float, 2> groupGain{1.f, 0.8f};
    // Sum of the unscaled frame times, advanced only while a device exists. Voice ages and minimum
    // intervals are measured on it, so two plays within one frame carry the same time.
    double now = 0;
    // Pitch jitter's own random state.
    uint32_t jitterState = 1;
    // The sound is the bed asked for last and is kept while the group is off. The voice is the one
    // now carrying it, or -1; a bed that is fading out is no longer referred to here.
    int ambienceSound = -1;
    int ambienceVoice = -1;
    bool isResumed = false;

    ~AudioModule() override { closeDevice(); }
    void beforeShutdown() override { closeDevice(); }
    void endFrame() override {
        if (!isResumed && device && Input::pointerUp()) {
            isResumed = true;
            device->resume();
        }
        update(Time::unscaledDeltaTime());
    }

    // May run twice, from beforeShutdown() and again from the destructor: the reset leaves a null
    // pointer, which the second call skips.
    void closeDevice() {
        if (device) device->close();
        device.reset();
    }

    // The first match wins if two recipes share an id. The index holds only until the table is
    // next cleared.
    int find(std::string_view id) const {
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].id == id) return int(i);
        return -1;
    }

    // -1..1
    float jitter() {
        // One xorshift32 step, which needs a state other than zero because zero would only yield
        // zero. State 1 becomes 8193 after the first shift, stays so after the second and ends at
        // 270369, which scales to about 0.00013.
        jitterState ^= jitterState << 13;
        jitterState ^= jitterState >> 17;
        jitterState ^= jitterState << 5;
        return float(int32_t(jitterState)) * (1.f / 2147483648.f);
    }

    // The voice must hold a sound, since its index is used unchecked. A sound gain of 0.5, a group
    // gain of 0.8 and a fade of 0.5 give 0.2.
    float voiceGain(const Voice& v) const {
        const Sound& s = sounds[size_t(v.sound)];
        return s.gain * groupGain[size_t(s.group)] * v.fade;
    }

    bool isSounding(int voice) const { return voices[size_t(voice)].sound >= 0; }

    // Needs an open device. It stops the voice at once, so anything that should end softly goes
    // through fadeTo() instead.
    void release(int voice) {
        voices[size_t(voice)].sound = -1;
        device->stop(voice);
    }

    // A free effect voice, else the one to steal: lowest priority first, then the oldest.
    int pickVoice(int soundIndex) {
        const Sound& s = sounds[size_t(soundIndex)];
        int sameCount = 0, oldestSame = -1, pick = -1;
        for (int v = 0; v < Audio::kEffectVoices; ++v) {
            const Voice& voice = voices[size_t(v)];
            if (voice.sound == soundIndex) {
                ++sameCount;
                if (oldestSame < 0 || voice.startTime < voices[size_t(oldestSame)].startTime) oldestSame = v;
            }
        }
        // A sound at its own limit replaces its oldest copy even if other voices are free. A limit
        // below 1 counts as 1, so this branch always has a copy to return.
        if (sameCount >= std::max(1, s.maxVoices)) return oldestSame;
        for (int v = 0; v < Audio::kEffectVoices; ++v) {
            const Voice& voice = voices[size_t(v)];
            if (voice.sound < 0) return v;
            const Sound& other = sounds[size_t(voice.sound)];
            // Only voices of equal or lower priority may be taken. If all sixteen hold more
            // important sounds, the result is -1 and the new sound is dropped.
            if (other.priority > s.priority) continue;
            if (pick < 0) {
                pick = v;
                continue;
            }
            const Voice& best = voices[size_t(pick)];
            const int bestPriority = sounds[size_t(best.sound)].priority;
            // Priority outweighs age: between a voice of priority 2 started at 1.0 s and one of
            // priority 1 started at 5.0 s, the second is taken.
            if (other.priority < bestPriority || (other.priority == bestPriority && voice.startTime < best.startTime))
                pick = v;
        }
        return pick;
    }

    bool play(std::string_view id) {
        if (!device || config.isMuted) return false;
        int index = find(id);
        if (index < 0) return false;
        Sound& s = sounds[size_t(index)];
        // Loops are refused here because a looping effect would never end by itself; they are
        // started through playAmbience().
        if (s.isLoop || !isGroupOn[size_t(s.group)] || s.buffer < 0) return false;
        // With an interval of 0.1 s and a last start at 2.00, a request at 2.05 is refused.
        // Refused requests leave lastStart alone, so repeated asking does not prolong the wait.
        if (now - s.lastStart < double(s.minInterval)) return false;
        int v = pickVoice(index);
        if (v < 0) return false;
        s.lastStart = now;
        Voice& voice = voices[size_t(v)];
        voice = Voice{index, now, 1.f, 1.f, 0.f};
        // A jitter setting of 0.05 keeps the pitch between 0.95 and 1.05.
        const float pitch = 1.f + s.pitchJitter * jitter();
        device->play(v, s.buffer, voiceGain(voice), pitch, false);
        return true;
    }

    void fadeTo(int voice, float target, float seconds) {
        Voice& v = voices[size_t(voice)];
        v.fadeTarget = target;
        // The rate is for the whole span from 0 to 1, so a fade that begins at 0.5 takes half the
        // given time. With no duration the rate is so large that the next update with time in it
        // reaches the target.
        v.fadeRate = seconds > 0.f ? 1.f / seconds : 1e9f;
    }

    void startAmbience(float fadeSeconds) {
        // The old bed is sent towards silence before the checks below, so a request that cannot
        // start a new bed still ends the current one.
        if (ambienceVoice >= 0) fadeTo(ambienceVoice, 0.f, fadeSeconds);
        ambienceVoice = -1;
        if (!device || config.isMuted || !isGroupOn[size_t(SoundGroup::Ambience)] || ambienceSound < 0) return;
        const Sound& s = sounds[size_t(ambienceSound)];
        if (s.buffer < 0) return;
        // The ambience voice that is quiet or quietest takes the new bed.
        int pick = Audio::kEffectVoices;
        for (int v = Audio::kEffectVoices; v < kVoices; ++v) {
            if (!isSounding(v)) {
                pick = v;
                break;
            }
            // If both voices are busy, the quieter is cut off: with fades of 0.2 and 0.7 the one
            // at 0.2 goes.
            if (voices[size_t(v)].fade < voices[size_t(pick)].fade) pick = v;
        }
        Voice& voice = voices[size_t(pick)];
        // The bed starts silent, here and in the device, and update() raises it from there.
        // Starting at full gain would be heard as a jump.
        voice = Voice{ambienceSound, now, 0.f, 1.f, 0.f};
        fadeTo(pick, 1.f, fadeSeconds);
        device->play(pick, s.buffer, 0.f, 1.f, true);
        ambienceVoice = pick;
    }

    void playAmbience(std::string_view id) {
        int index = find(id);
        // The id of a one-shot is treated like an unknown one, so it fades the current bed out.
        if (index >= 0 && !sounds[size_t(index)].isLoop) index = -1;
        // Asking again for the same bed must not restart its loop.
        if (index == ambienceSound) return;
        ambienceSound = index;
        startAmbience(Audio::kAmbienceFadeSeconds);
    }

    void setGroupOn(SoundGroup group, bool isOn) {
        if (isGroupOn[size_t(group)] == isOn) return;
        // The switch is stored even without a device, and start() leaves it as it is.
        isGroupOn[size_t(group)] = isOn;
        if (!device) return;
        if (group == SoundGroup::Ambience) {
            if (isOn) {
                // ambienceSound outlived the time the group was off, so the bed asked for last
                // comes back, including one asked for meanwhile.
                startAmbience(kSwitchFadeSeconds);
            } else if (ambienceVoice >= 0) {
                fadeTo(ambienceVoice, 0.f, kSwitchFadeSeconds);
                ambienceVoice = -1;
            }
            return;
        }
        // Effects are cut without a fade. Switching the group back on restarts none of them.
        if (!isOn)
            for (int v = 0; v < Audio::kEffectVoices; ++v)
                if (isSounding(v)) release(v);
    }

    void update(float dt) {
        if (!device) return;
        now += double(dt);
        for (int v = 0; v < kVoices; ++v) {
            Voice& voice = voices[size_t(v)];
            if (voice.sound < 0) continue;
            // Settled voices need no new gain. A target of 0 is let through even when already
            // reached, so that the voice gets to the release below.
            if (voice.fade == voice.fadeTarget && voice.fadeTarget > 0.f) continue;
            float step = voice.fadeRate * dt;
            // The clamp stops the fade exactly on its target, which the equality test above
            // depends on. A 0.3 s fade and a 0.03 s frame give a step of about 0.1.
            voice.fade = voice.fade < voice.fadeTarget ? std::min(voice.fadeTarget, voice.fade + step)
                                                       : std::max(voice.fadeTarget, voice.fade - step);
            // Faded out (also one faded out before it was heard): the voice is free again.
            if (voice.fade <= 0.f && voice.fadeTarget <= 0.f) {
                release(v);
                continue;
            }
            device->setGain(v, voiceGain(voice));
        }
        // Gains are set before the device advances, so they apply to this frame's sound, and the
        // check for ended voices comes after it, so one that ran out in this frame is free for the
        // next request.
        device->advance(dt);
        for (int v = 0; v < kVoices; ++v)
            if (isSounding(v) && !device->isPlaying(v)) voices[size_t(v)].sound = -1;
    }
};

// Looks the module up without creating it; null makes the public calls fall back to doing nothing.
AudioModule* module() {
    return Runtime::exists() ? Runtime::get().findModule<AudioModule>() : nullptr;
}

// Switches set before start() are kept for it.
AudioModule* moduleOrNew() {
    return Runtime::exists() ? &Runtime::get().module<AudioModule>() : nullptr;
}

}  // namespace

bool Audio::start(const AudioConfig& config) {
    if (!Runtime::exists()) return false;
    AudioModule& m = Runtime::get().module<AudioModule>();
    // The old device is closed before another is opened. Group switches and gains are not reset,
    // so they carry over to the new device.
    m.closeDevice();
    // A new device knows none of the old one's buffers: the sounds are loaded again.
    m.sounds.clear();
    m.voices = {};
    m.ambienceSound = m.ambienceVoice = -1;
    m.config = config;
    // The added 1 makes seed 0 begin at state 1 instead of 0, where the generator would be stuck.
    m.jitterState = config.seed * 2654435761u + 1u;
    std::string why;
    bool isOpen = false;
    if (config.output == AudioOutput::System) {
        m.device = std::make_unique<OpenAlDevice>();
    } else {
        m.device = std::make_unique<SoftwareMixer>(config.output == AudioOutput::WavFile ? config.wavPath
                                                                                           : std::filesystem::path{});
    }
    isOpen = m.device->open(kVoices, &why);
    if (!isOpen) {
        Log::info("audio: " + why + "; playing silently");
        // A mixer without a path takes the place of the failed device, so voices still start and
        // end. The result stays false although a device is now present.
        m.device = std::make_unique<SoftwareMixer>();
        m.device->open(kVoices, nullptr);
    }
    m.device->setListenerGain(config.isMuted ? 0.f : kListenerGain);
    return isOpen;
}

bool Audio::isStarted() {
    AudioModule* m = module();
    return m && m->device;
}

// Returns 0 without a started device. The time covers rendering or measuring the sounds, not
// handing them to the device.
double Audio::loadSounds(const std::vector<SoundRecipe>& recipes) {
    AudioModule* m = module();
    if (!m || !m->device) return 0;
    const auto begin = std::chrono::steady_clock::now();
    // Nobody hears the null device: it needs the lengths, not the samples.
    const bool isHeard = m->device->isHeard();
    std::vector<SoundBuffer> rendered;
    rendered.reserve(recipes.size());
    for (const SoundRecipe& r : recipes)
        rendered.push_back(isHeard ? Synthesizer::render(r) : Synthesizer::measure(r));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    // Voices refer to sounds by index, so every voice is released before the new table is filled;
    // otherwise it would point at whichever sound took its old place.
    m->sounds.clear();
    m->ambienceSound = m->ambienceVoice = -1;
    for (int v = 0; v < kVoices; ++v)
        if (m->isSounding(v)) m->release(v);
    for (size_t i = 0; i < recipes.size(); ++i) {
        const SoundRecipe& r = recipes[i];
        Sound s;
        s.id = r.id;
        s.group = r.group;
        s.buffer = m->device->addBuffer(rendered[i]);
        s.gain = r.gain;
        s.priority = r.priority;
        s.maxVoices = r.maxVoices;
        s.minInterval = r.minInterval;
        s.pitchJitter = r.pitchJitter;
        s.isLoop = r.isLoop;
        m->sounds.push_back(std::move(s));
    }
    if (isHeard) {
        char line[96];
        std::snprintf(line, sizeof line, "audio: %zu sounds synthesized in %.1f ms", recipes.size(), ms);
        Log::info(line);
    }
    return ms;
}

bool Audio::hasSound(std::string_view id) {
    AudioModule* m = module();
    return m && m->find(id) >= 0;
}

bool Audio::play(std::string_view id) {
    AudioModule* m = module();
    return m && m->play(id);
}

void Audio::playAmbience(std::string_view id) {
    if (AudioModule* m = module()) m->playAmbience(id);
}

std::string_view Audio::currentAmbience() {
    AudioModule* m = module();
    if (!m || m->ambienceSound < 0) return {};
    // The view points into the sounds table and ends with the next start() or loadSounds().
    return m->sounds[size_t(m->ambienceSound)].id;
}

void Audio::setGroupOn(SoundGroup group, bool isOn) {
    if (AudioModule* m = moduleOrNew()) m->setGroupOn(group, isOn);
}

bool Audio::isGroupOn(SoundGroup group) {
    AudioModule* m = module();
    // Without a module the answer is true, the same as a new module's default.
    return !m || m->isGroupOn[size_t(group)];
}

void Audio::setGroupGain(SoundGroup group, float gain) {
    AudioModule* m = moduleOrNew();
    if (!m) return;
    // Negative gains become 0. The value is kept without a device; with one, the voices already
    // sounding are updated at once.
    m->groupGain[size_t(group)] = std::max(0.f, gain);
    if (!m->device) return;
    for (int v = 0; v < kVoices; ++v)
        if (m->isSounding(v)) m->device->setGain(v, m->voiceGain(m->voices[size_t(v)]));
}

bool Audio::isMuted() {
    AudioModule* m = module();
    return m && m->config.isMuted;
}

int Audio::activeVoices() {
    AudioModule* m = module();
    if (!m) return 0;
    int n = 0;
    // An ambience bed that is still fading out counts too, so a crossfade shows as two voices.
    for (int v = 0; v < kVoices; ++v) n += m->isSounding(v) ? 1 : 0;
    return n;
}

const char* Audio::deviceName() {
    AudioModule* m = module();
    return m && m->device ? m->device->name() : "";
}

}  // namespace engine
