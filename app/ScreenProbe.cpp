/*
 * Answers what can be tapped at this moment by reading the live scene objects, keeping no state of
 * its own. The consent and coin queries first check that their popup or coin is waiting, then
 * leave the button's own state to buttonPoint. Cards take two steps: pickableCards picks them by
 * the rules of the duel, and cardPoint then projects one through the main camera. An empty result
 * means nothing to tap now, so callers can ask again on a later frame.
 */
#include "app/ScreenProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/common/RectTransformExtensions.h"
#include "game/duel/Card.h"
#include "game/duel/CardPlayer.h"
#include "game/duel/CardsMode.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/ui/GDPRPopUp.h"

namespace app {

std::optional<engine::Vec2> ScreenProbe::buttonPoint(const engine::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->enabled() ||
        !button->isInteractable())
        return std::nullopt;
    auto* rect = button->gameObject()->getComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    return game::RectTransformExtensions::getWorldRect(rect).center();
}

std::optional<engine::Vec2> ScreenProbe::consentAccept() {
    if (!game::GDPRPopUp::IsActive() || !game::GDPRPopUp::current) return std::nullopt;
    return buttonPoint(game::GDPRPopUp::current->acceptBtn.get());
}

std::optional<engine::Vec2> ScreenProbe::coinCall() {
    auto* coin = game::CoinFlipMoveDraw::current.get();
    // While the coin is in the air its button may still be shown, so flipping is ruled out here
    // and not left to buttonPoint.
    if (!coin || !coin->isActive || coin->isFlipping() || !coin->gameObject()->activeInHierarchy())
        return std::nullopt;
    return buttonPoint(coin->headsBtn.get());
}

std::vector<game::Card*> ScreenProbe::pickableCards() {
    std::vector<game::Card*> free;
    auto* player = game::CardPlayer::current.get();
    auto* table = game::CardsMode::current.get();
    if (!player || !table || !player->waitsMove || player->isCameraAnim) return free;
    const game::GameDealData* deal = table->curDealData();
    if (!deal) return free;
    for (auto& ref : deal->cards) {
        game::Card* c = ref.get();
        // The pointers are borrowed from the deal, so a caller should use them at once and not
        // keep them across frames.
        if (c && c->dealt() && c->canBeUsed() && c->dealIdx == table->curDealIdx()) free.push_back(c);
    }
    return free;
}

std::optional<engine::Vec2> ScreenProbe::screenPoint(const engine::Camera& camera, const engine::Vec3& world) {
    engine::Vec3 p = camera.worldToScreenPoint(world);
    // A point at or behind the camera has no meaningful place on screen, hence the z test. The far
    // edges are exclusive: on a screen 1080 wide, x = 1080 is already outside.
    if (p.z <= 0.f || p.x < 0.f || p.y < 0.f || p.x >= float(engine::Screen::width()) ||
        p.y >= float(engine::Screen::height()))
        return std::nullopt;
    return engine::Vec2{p.x, p.y};
}

std::optional<engine::Vec2> ScreenProbe::cardPoint(const game::Card* card) {
    engine::Camera* cam = engine::Camera::main();
    if (!card || !cam) return std::nullopt;
    return screenPoint(*cam, card->transform()->position());
}

}  // namespace app
