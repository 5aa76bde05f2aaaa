// BalanceCharts: the solve report as one self-contained HTML page with SVG charts.
#pragma once

#include <string>
#include <vector>

#include "game/solver/LevelBalance.h"

namespace app {

std::string balancePage(const std::vector<game::LevelBalance>& levels);

}  // namespace app
