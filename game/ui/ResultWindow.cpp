/*
 * Prepares a result window to start hidden, with its restart button routed to a virtual handler
 * that a derived window fills in.
 */
#include "game/ui/ResultWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/render/TextMesh.h"
#include "game/common/GameSceneNames.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/CardsMode.h"

namespace game {

void ResultWindow::setUpWindow() {
    gameObject()->setActive(false);
    if (auto* restart = SceneObjectHelper::getChildComponentByName<engine::Button>(
            gameObject(), GameSceneNames::kRestartBtn))
        restart->onClick().add([this] { onActionClick(); });
}

void ResultWindow::onOpen() {
    // Without a current cards mode there are no numbers to hide; empty player slots are skipped
    // too.
    if (!CardsMode::current) return;
    for (const auto& player : CardsMode::current->players)
        if (player && player->numberTF) player->numberTF->gameObject()->setActive(false);
}

}  // namespace game
