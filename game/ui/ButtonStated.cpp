#include "game/ui/ButtonStated.h"

#include <type_traits>

namespace game {

void ButtonStated::setDisabled(bool value) { (void)value; }

engine::Button* ButtonStated::button() { return {}; }

void ButtonStated::addOnClickListener(std::function<void()> handler) { (void)handler; }

void ButtonStated::setStatesTFText(const std::string& tfName, const std::string& text) { (void)tfName; (void)text; }

void ButtonStated::setStatesTFText(const std::string& text) { (void)text; }

void ButtonStated::onPointerDown() { }

void ButtonStated::onPointerUp() { }

void ButtonStated::awake() { }

void ButtonStated::remapRefs(engine::RefRemap& map) { (void)map; }

void ButtonStated::setUp() { }

}  // namespace game
