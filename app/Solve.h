// The `solve` command: every level record searched exactly against the computer, as a table,
// and on request as JSON and as a page of charts.
#pragma once

#include <string>
#include <vector>

#include "app/ProgramOptions.h"
#include "game/solver/LevelBalance.h"

namespace app {

int runSolve(const ProgramOptions& options);

// The report's parts, also used by the tests.
std::string solveTable(const std::vector<game::LevelBalance>& levels);
std::string solveJson(const std::vector<game::LevelBalance>& levels);
// A line of play as the table shows it: the computer's picks in brackets, deals split by "|".
std::string lineText(const std::vector<game::LineStep>& line);

}  // namespace app
