#include "game/common/NumberFormat.h"

#include <type_traits>

namespace game {

std::string NumberFormat::grouped(int64_t value, std::string_view separator) { (void)value; (void)separator; return {}; }

}  // namespace game
