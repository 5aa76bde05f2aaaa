#include "game/map/GameMapsManager.h"

#include <type_traits>

namespace game {

void GameMapsManager::Open(bool isFromGame) { (void)isFromGame; }

void GameMapsManager::Close() { }

void GameMapsManager::OnGameMapComplete(GameMap* gameMap) { (void)gameMap; }

int GameMapsManager::curGameMapIdx() { return {}; }

void GameMapsManager::setCurGameMapIdx(int value) { (void)value; }

bool GameMapsManager::IsClosing() { return {}; }

void GameMapsManager::close() { }

void GameMapsManager::onGameMapComplete(GameMap* gameMap) { (void)gameMap; }

void GameMapsManager::awake() { }

void GameMapsManager::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
