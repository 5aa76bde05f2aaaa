#include "game/duel/CardPlayer.h"

#include <type_traits>

namespace game {

bool CardPlayer::IsBusy() { return {}; }

void CardPlayer::makeMove() { }

void CardPlayer::onUsedCardArrived(Card* card) { (void)card; }

void CardPlayer::setCamera() { }

void CardPlayer::restoreCamera() { }

void CardPlayer::awake() { }

void CardPlayer::update() { }

void CardPlayer::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
