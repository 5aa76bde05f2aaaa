// GameSounds: the game's side of the audio: the sound ids it plays, the stored Sound and
// Ambience switches, and the ambience of the current level's theme. Every operation is
// static; without a started audio module the switches are still stored and read.
#pragma once

#include <array>
#include <string_view>

namespace game {

class GameSounds {
public:
    // Ids of assets/sounds.json that the game plays; the content check wants each of them.
    static constexpr std::string_view kCardPick = "card_pick";
    static constexpr std::string_view kCardLand = "card_land";
    static constexpr std::string_view kNumberUp = "number_up";
    static constexpr std::string_view kNumberDown = "number_down";
    static constexpr std::string_view kSoldierJoin = "soldier_join";
    static constexpr std::string_view kSoldierLeave = "soldier_leave";
    static constexpr std::string_view kSteal = "steal";
    static constexpr std::string_view kCharge = "charge";
    static constexpr std::string_view kClash = "clash";
    static constexpr std::string_view kWinFanfare = "win_fanfare";
    static constexpr std::string_view kFailSting = "fail_sting";
    static constexpr std::string_view kCoinSpin = "coin_spin";
    static constexpr std::string_view kCoinLand = "coin_land";
    static constexpr std::string_view kButtonPress = "button_press";
    static constexpr std::string_view kHexUnlock = "hex_unlock";
    static constexpr std::string_view kMapSwitch = "map_switch";
    static constexpr std::array<std::string_view, 16> kAll = {
        kCardPick,  kCardLand,  kNumberUp,   kNumberDown, kSoldierJoin, kSoldierLeave,
        kSteal,     kCharge,    kClash,      kWinFanfare, kFailSting,   kCoinSpin,
        kCoinLand,  kButtonPress, kHexUnlock, kMapSwitch};

    // Stored switches: int 1 = on (the default), 0 = off.
    static constexpr const char* kSoundOnKey = "SoundOn";
    static constexpr const char* kAmbienceOnKey = "AmbienceOn";

    // Reads the stored switches (sound, ambience and vibration) and applies them. Once per
    // process, before the first level.
    static void LoadSwitches();
    static bool SoundOn();
    // Stores the switch (no flush) and turns the effects on or off.
    static void setSoundOn(bool isOn);
    static bool AmbienceOn();
    static void setAmbienceOn(bool isOn);

    static void Play(std::string_view id);
    // The ambience of the current level's theme (nothing when it names none).
    static void PlayLevelAmbience();
};

}  // namespace game
