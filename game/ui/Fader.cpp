#include "game/ui/Fader.h"

#include <type_traits>

namespace game {


void Fader::begin() { }

void Fader::awake() { }

void Fader::onEnable() { }

void Fader::onDisable() { }

void Fader::remapRefs(engine::RefRemap& map) { (void)map; }

engine::Coroutine Fader::fadeRoutine() { return {}; }

engine::Coroutine Fader::loadRoutine() { return {}; }

void Fader::onSceneLoaded() { }

}  // namespace game
