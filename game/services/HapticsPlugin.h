// HapticsPlugin: the haptics plug-in: an on/off flag and seven feedback kinds.
#pragma once

namespace game {

enum class HapticKind { Light, Medium, Heavy, Success, Warning, Failure, Selection };

class HapticsPlugin {
public:
    virtual ~HapticsPlugin() = default;
    // On at every process start.
    virtual bool isOn() const = 0;
    virtual void setOn(bool on) = 0;
    // Ignored while the flag is off.
    virtual void play(HapticKind kind) = 0;
};

}  // namespace game
