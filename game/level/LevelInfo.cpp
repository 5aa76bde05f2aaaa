/*
 * Finds the level label among its children on awake and fills it in on start.
 */
#include "game/level/LevelInfo.h"

#include "engine/ui/Text.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/level/GameSettings.h"

namespace game {

void LevelInfo::awake() {
    levelTF =
        SceneObjectHelper::getChildComponentByName<engine::Text>(gameObject(), GameSceneNames::kLevelTF);
}

void LevelInfo::start() {
    // Written once, so a later change of the counter does not reach the label.
    if (levelTF) levelTF->setText(levelPrefix + std::to_string(GameSettings::curLevel() + levelOffset));
}

void LevelInfo::remapRefs(engine::RefRemap& map) {
    map(levelTF);
}

}  // namespace game
