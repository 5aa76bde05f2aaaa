#include "game/map/GameMap.h"

#include <type_traits>

namespace game {

void GameMap::OnWin() { }

std::string GameMap::GetPendingCompleteMapHexSaveID() { return {}; }

bool GameMap::IsActive() { return {}; }

void GameMap::clearSaves() { }

void GameMap::destroy() { }

bool GameMap::isUIClick() const { return {}; }

void GameMap::awake() { }

void GameMap::update() { }

void GameMap::lateUpdate() { }

void GameMap::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
