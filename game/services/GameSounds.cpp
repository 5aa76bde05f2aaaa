/*
 * Connects the stored Sound and Ambience switches to the audio groups and plays sounds by id.
 * LoadSwitches() reads and applies the switches and hooks the button sound to every click; the
 * setters then update the cached value, the store and the group together. The cache is static and
 * goes back to unread on a process-state reset.
 */
#include "game/services/GameSounds.h"

#include "engine/audio/Audio.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/StoredSettings.h"
#include "engine/ui/Selectable.h"
#include "game/level/GameSettings.h"
#include "game/services/VibrationController.h"

namespace game {

namespace {
using engine::StoredSettings;

// -1 until read from the stored settings.
int soundOn = -1;
int ambienceOn = -1;
// 0 means no click listener is registered.
int clickListener = 0;

engine::ProcessState::Registrar resetSounds([] {
    soundOn = -1;
    ambienceOn = -1;
    // Removed before the id is forgotten; otherwise the next LoadSwitches() would add a second
    // listener and each click would sound twice.
    if (clickListener) engine::Selectable::anyClicked().remove(clickListener);
    clickListener = 0;
});

// A switch is 0 or 1; anything else stored under its key reads as the default, on.
int readSwitch(const char* key) {
    return StoredSettings::getIntInRange(key, 1, 0, 1);
}
}  // namespace

void GameSounds::LoadSwitches() {
    soundOn = readSwitch(kSoundOnKey);
    ambienceOn = readSwitch(kAmbienceOnKey);
    engine::Audio::setGroupOn(engine::SoundGroup::Effects, soundOn == 1);
    engine::Audio::setGroupOn(engine::SoundGroup::Ambience, ambienceOn == 1);
    VibrationController::LoadStored();
    // The id test keeps a repeated call from registering again.
    if (!clickListener) clickListener = engine::Selectable::anyClicked().add([] { Play(kButtonPress); });
}

bool GameSounds::SoundOn() {
    // Works before LoadSwitches() too, but only fills the cache: the audio group is left as it
    // was.
    if (soundOn < 0) soundOn = readSwitch(kSoundOnKey);
    return soundOn == 1;
}

void GameSounds::setSoundOn(bool isOn) {
    soundOn = isOn ? 1 : 0;
    StoredSettings::setInt(kSoundOnKey, soundOn);
    engine::Audio::setGroupOn(engine::SoundGroup::Effects, isOn);
}

bool GameSounds::AmbienceOn() {
    if (ambienceOn < 0) ambienceOn = readSwitch(kAmbienceOnKey);
    return ambienceOn == 1;
}

void GameSounds::setAmbienceOn(bool isOn) {
    ambienceOn = isOn ? 1 : 0;
    StoredSettings::setInt(kAmbienceOnKey, ambienceOn);
    engine::Audio::setGroupOn(engine::SoundGroup::Ambience, isOn);
}

void GameSounds::Play(std::string_view id) {
    engine::Audio::play(id);
}

void GameSounds::PlayLevelAmbience() {
    engine::Audio::playAmbience(GameSettings::GetCurrentSettingAmbienceSoundID());
}

}  // namespace game
