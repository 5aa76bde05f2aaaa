#include "game/ui/GDPRPopUp.h"

#include <type_traits>

namespace game {

void GDPRPopUp::Activate(bool animateFade, Callback closeCallback) { (void)animateFade; (void)closeCallback; }

void GDPRPopUp::Close(bool animateFade) { (void)animateFade; }

bool GDPRPopUp::IsActive() { return {}; }

void GDPRPopUp::activate(bool animateFade, Callback closeCallback) { (void)animateFade; (void)closeCallback; }

void GDPRPopUp::closeWindow(bool animateFade) { (void)animateFade; }

void GDPRPopUp::awake() { }

void GDPRPopUp::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
