#include "game/duel/CoinFlipMoveDraw.h"

#include <type_traits>

namespace game {

void CoinFlipMoveDraw::onHeadsBtnClick() { }

void CoinFlipMoveDraw::onTailsBtnClick() { }

void CoinFlipMoveDraw::startFlipping() { }

void CoinFlipMoveDraw::updateFlip(float t) { (void)t; }

void CoinFlipMoveDraw::onFlippingEnd() { }

void CoinFlipMoveDraw::awake() { }

void CoinFlipMoveDraw::lateUpdate() { }

void CoinFlipMoveDraw::remapRefs(engine::RefRemap& map) { (void)map; }

}  // namespace game
