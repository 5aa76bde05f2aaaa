#include "game/ui/ReviveScreen.h"

#include <type_traits>

namespace game {

void ReviveScreen::Activate() { }

void ReviveScreen::Deactivate() { }

void ReviveScreen::animateShow() { }

void ReviveScreen::animateHide() { }

void ReviveScreen::deactivate() { }

void ReviveScreen::onNoThanksBtnClick() { }

void ReviveScreen::onReviveBtnClick() { }

void ReviveScreen::reviveRewardedAdStart() { }

void ReviveScreen::onReviveRewardedAddSuccess() { }

void ReviveScreen::onReviveRewardedAddFail() { }

void ReviveScreen::onCancelRevive() { }

void ReviveScreen::awake() { }

void ReviveScreen::update() { }

void ReviveScreen::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
