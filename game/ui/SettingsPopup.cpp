#include "game/ui/SettingsPopup.h"

#include <type_traits>

namespace game {

void SettingsPopup::Activate(bool animateFade, Callback closeCallback) { (void)animateFade; (void)closeCallback; }

void SettingsPopup::Close(bool animateFade) { (void)animateFade; }

bool SettingsPopup::IsActive() { return {}; }

void SettingsPopup::activate(bool animateFade, Callback closeCallback) { (void)animateFade; (void)closeCallback; }

void SettingsPopup::closeWindow(bool animateFade) { (void)animateFade; }

void SettingsPopup::awake() { }

void SettingsPopup::onDestroy() { }

void SettingsPopup::remapRefs(engine::RefRemap& map) { (void)map; }

void SettingsPopup::setUp() { }

void SettingsPopup::refreshVibrationControls() { }

}  // namespace game
