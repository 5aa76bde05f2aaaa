#include "game/common/ArrayTools.h"

#include <type_traits>

namespace game {

std::string ArrayTools::join(const std::vector<int>& items, std::string_view separator) { (void)items; (void)separator; return {}; }

}  // namespace game
