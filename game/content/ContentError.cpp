#include "game/content/ContentError.h"

#include <type_traits>

namespace game {

std::string ContentError::message() const { return {}; }

void ContentErrors::add(std::string file, std::string field, std::string reason) { (void)file; (void)field; (void)reason; }

std::string ContentErrors::text() const { return {}; }

bool ContentErrors::contains(const std::string& fragment) const { (void)fragment; return {}; }

}  // namespace game
