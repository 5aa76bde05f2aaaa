#include "game/ui/UIManager.h"

#include <type_traits>

namespace game {

void UIManager::onGameStarted() { }

void UIManager::onGameFinished(bool isWin) { (void)isWin; }

void UIManager::onRevive() { }

void UIManager::updateMoneyTF() { }

void UIManager::updateKeys() { }

bool UIManager::IsUIClick() { return {}; }

bool UIManager::isUIClick() const { return {}; }

void UIManager::AnimateAddMoney() { }

void UIManager::animateAddMoney() { }

engine::Vec3 UIManager::getMoneyTfPos() const { return {}; }

engine::Vec3 UIManager::getKeyFieldWorldPos() const { return {}; }

void UIManager::onIngameRestartClick() { }

void UIManager::onIngameHomeClick() { }

void UIManager::awake() { }

void UIManager::start() { }

void UIManager::update() { }

void UIManager::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
