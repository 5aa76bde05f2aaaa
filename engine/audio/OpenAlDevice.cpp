/*
 * Plays the voices through OpenAL, with one source per voice and one OpenAL buffer per loaded
 * sound. open() acquires the device, then the context, then the sources, and close() gives them
 * back in reverse. The handles given out are positions in the sources and buffers lists, not
 * OpenAL names, and calls with a position out of range do nothing. A non-null context marks the
 * device as open. The browser build differs in how the device is probed and in resume().
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
ALCdevice* asDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}

// Probing for a device makes the desktop sound libraries print a screen of errors when there
// is none (a server, a container); the game says it in one line of its own instead.
ALCdevice* openQuietly() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);
#else
    // The error stream belongs to the whole process, so what other threads print during the probe
    // is lost too. The duplicate is the only way back to the original stream.
    int saved = dup(STDERR_FILENO);
    int devNull = ::open("/dev/null", O_WRONLY);
    // Redirects only if the duplicate succeeded, because the stream could not be restored without
    // it.
    if (saved >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
    ALCdevice* d = alcOpenDevice(nullptr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    if (devNull >= 0) ::close(devNull);
    return d;
#endif
}
}  // namespace

OpenAlDevice::~OpenAlDevice() {
    close();
}

bool OpenAlDevice::open(int voiceCount, std::string* why) {
    ALCdevice* d = openQuietly();
    if (!d) {
        if (why) *why = "no sound device";
        return false;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c || !alcMakeContextCurrent(c)) {
        // The context may exist and still fail to become current; it then has to be destroyed
        // before its device is closed.
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        if (why) *why = "the sound device gives no context";
        return false;
    }
    // Stored before the sources are made, so that close() can clean up if that step fails.
    device = d;
    context = c;
    sources.assign(size_t(std::max(0, voiceCount)), 0);
    // OpenAL keeps an error until it is read. Reading it here makes the check below speak for
    // alGenSources alone.
    alGetError();
    alGenSources(ALsizei(sources.size()), sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // A failed request creates no sources, so the list is emptied to keep close() from
        // stopping and deleting names that do not exist.
        sources.clear();
        close();
        if (why) *why = "the sound device has too few voices";
        return false;
    }
    for (unsigned s : sources) {
        // Every voice sounds at the listener: the game's sounds are not placed in the world.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
    }
    return true;
}

void OpenAlDevice::close() {
    // Makes a second close, or one after a failed open, do nothing; the destructor relies on this.
    if (!context) return;
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released as current before it is destroyed, and the device
    // closes last.
    if (!sources.empty()) {
        for (unsigned s : sources) alSourceStop(s);
        alDeleteSources(ALsizei(sources.size()), sources.data());
    }
    if (!buffers.empty()) alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
    sources.clear();
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(asDevice(device));
    context = nullptr;
    device = nullptr;
}

int OpenAlDevice::addBuffer(const SoundBuffer& buffer) {
    if (!context) return -1;
    std::vector<int16_t> pcm(buffer.samples.size());
    // Clamping comes first because a sample of 1.5 would scale to about 49150, beyond the 16-bit
    // limit; clamped, it becomes 32767, and -1 becomes -32767.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(std::lrint(std::clamp(buffer.samples[i], -1.f, 1.f) * 32767.f));
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)),
                 ALsizei(buffer.sampleRate));
    if (alGetError() != AL_NO_ERROR) {
        // Creation and upload share one check. If creation failed the id is still 0, which OpenAL
        // accepts in a delete.
        alDeleteBuffers(1, &id);
        return -1;
    }
    buffers.push_back(id);
    // Buffers are only appended until close(), so a handle stays valid that long. The third sound
    // loaded gets handle 2.
    return int(buffers.size()) - 1;
}

void OpenAlDevice::play(int voice, int buffer, float gain, float pitch, bool isLoop) {
    if (voice < 0 || size_t(voice) >= sources.size() || buffer < 0 || size_t(buffer) >= buffers.size()) return;
    ALuint s = sources[size_t(voice)];
    // OpenAL does not let the buffer of a playing source be changed, so the source is stopped
    // before the new one is attached.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, ALint(buffers[size_t(buffer)]));
    alSourcei(s, AL_LOOPING, isLoop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
    alSourcePlay(s);
}

void OpenAlDevice::setGain(int voice, float gain) {
    if (voice >= 0 && size_t(voice) < sources.size()) alSourcef(sources[size_t(voice)], AL_GAIN, gain);
}

void OpenAlDevice::stop(int voice) {
    if (voice >= 0 && size_t(voice) < sources.size()) alSourceStop(sources[size_t(voice)]);
}

bool OpenAlDevice::isPlaying(int voice) const {
    if (voice < 0 || size_t(voice) >= sources.size()) return false;
    // Starts as stopped, so a query that fails reads as not playing and the audio module can free
    // the voice.
    ALint state = AL_STOPPED;
    alGetSourcei(sources[size_t(voice)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// The browser's OpenAL asks its audio context to run when the device resumes
// (ALC_SOFT_pause_device); by the first tap the page is allowed to sound. The desktop's device
// runs from the start.
void OpenAlDevice::resume() {
#ifdef __EMSCRIPTEN__
    ALCdevice* d = asDevice(device);
    if (!d || !alcIsExtensionPresent(d, "ALC_SOFT_pause_device")) return;
    using DeviceCall = void (*)(ALCdevice*);
    // Extension functions are looked up by name at run time; if either is not found, the device is
    // left as it is.
    auto pause = reinterpret_cast<DeviceCall>(alcGetProcAddress(d, "alcDevicePauseSOFT"));
    auto resume = reinterpret_cast<DeviceCall>(alcGetProcAddress(d, "alcDeviceResumeSOFT"));
    if (!pause || !resume) return;
    pause(d);
    resume(d);
#endif
}

void OpenAlDevice::setListenerGain(float gain) {
    // OpenAL applies listener settings to the current context, so without one there is nothing to
    // set.
    if (context) alListenerf(AL_GAIN, gain);
}

}  // namespace engine
