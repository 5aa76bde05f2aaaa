#include "game/common/RectTransformExtensions.h"

#include <type_traits>

namespace game {

bool RectTransformExtensions::hitsMouse(const engine::RectTransform* rect) { (void)rect; return {}; }

engine::Rect RectTransformExtensions::getWorldRect(const engine::RectTransform* rect) { (void)rect; return {}; }

}  // namespace game
