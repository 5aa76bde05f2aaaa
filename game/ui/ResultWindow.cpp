#include "game/ui/ResultWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"

namespace game {

void ResultWindow::setUpWindow() {
    gameObject()->setActive(false);
    if (auto* restart = SceneObjectHelper::getChildComponentByName<engine::Button>(
            gameObject(), GameSceneNames::kRestartBtn))
        restart->onClick().add([this] { onActionClick(); });
}

}  // namespace game
