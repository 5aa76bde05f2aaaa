#include "game/army/VFXManager.h"

#include <type_traits>

namespace game {

VFXManagerVFX::VFXManagerVFX(engine::GameObject* child) { (void)child; }

engine::GameObject* VFXManagerVFX::setAt(engine::Vec3 pos, bool usePool) { (void)pos; (void)usePool; return {}; }

void VFXManagerVFX::onCopyFinished(VFXManagerPSHandler* handler) { (void)handler; }

void VFXManagerPSHandler::onEnable() { }

void VFXManagerPSHandler::remapRefs(engine::RefRemap& map) { (void)map; }

engine::Coroutine VFXManagerPSHandler::watch() { return {}; }

engine::GameObject* VFXManager::SetAt(const std::string& id, engine::Vec3 pos, bool usePool) { (void)id; (void)pos; (void)usePool; return {}; }

engine::GameObject* VFXManager::SetAt(const std::string& id, engine::Vec3 pos) { (void)id; (void)pos; return {}; }

engine::GameObject* VFXManager::SetWithPoolAt(const std::string& id, engine::Vec3 pos) { (void)id; (void)pos; return {}; }

void VFXManager::awake() { }

}  // namespace game
