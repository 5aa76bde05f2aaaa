// The validate command: checks every content file and reports each error with file and field.
#pragma once

#include "app/ProgramOptions.h"

namespace app {

int runValidate(const ProgramOptions& options);

}  // namespace app
