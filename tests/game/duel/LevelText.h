// Level records written compactly in tests.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/LevelDataAsset.h"

namespace dueltest {

// A level from compact deals: rows split by "|", cells by spaces, "." an empty cell, and
// "^n" after a text its authored depth (0 without it).
inline game::LevelDataAsset level(const std::vector<std::string>& deals,
                                  game::FirstMoveEnum firstMove = game::FirstMoveEnum::PLAYER,
                                  float cellX = 10.f, float cellY = 10.f) {
    game::LevelDataAsset out;
    out.firstMove = firstMove;
    for (const std::string& text : deals) {
        game::DealData deal;
        deal.cellSizeX = cellX;
        deal.cellSizeY = cellY;
        std::vector<std::vector<std::string>> rows(1);
        std::istringstream in(text);
        for (std::string token; in >> token;) {
            if (token == "|") {
                rows.emplace_back();
            } else {
                rows.back().push_back(token);
            }
        }
        size_t width = 0;
        for (const auto& r : rows) width = std::max(width, r.size());
        for (auto& r : rows) {
            r.resize(width, ".");
            for (const std::string& cell : r) {
                game::CardData c;
                if (cell != ".") {
                    size_t hat = cell.find('^');
                    c.cardOperation = cell.substr(0, hat);
                    c.depth = hat == std::string::npos ? 0 : std::stoi(cell.substr(hat + 1));
                }
                deal.cardsData.push_back(c);
            }
        }
        deal.sizeX = int32_t(width);
        deal.sizeY = int32_t(rows.size());
        out.deals.push_back(deal);
    }
    return out;
}

}  // namespace dueltest
