// AutoplayBot: plays levels through the input layer only. It looks at the screen the way a
// person would (what is shown, where it is) and taps: buttons at their screen rectangles,
// cards and hexes at their projected screen points, the coin call. It prints one line per
// finished level and a summary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "app/ProgramOptions.h"
#include "engine/core/Behaviour.h"
#include "engine/core/RuntimeModule.h"
#include "engine/math/Math.h"

namespace game {
class DuelSolver;
}

namespace app {

class AutoplayBot : public engine::RuntimeModule {
public:
    using Screenshot = std::function<void(const std::filesystem::path& file)>;

    AutoplayBot();
    ~AutoplayBot() override;

    void configure(int levels, BotKind kind, uint32_t seed, std::ostream* out, Screenshot screenshot,
                   std::filesystem::path screenshotDir);
    // All levels played and, with screenshots, the last level's result shot written (or given up
    // on after a few seconds).
    bool isDone() const { return finished >= target && !isAwaitingLastShot(); }
    int levelsPlayed() const { return finished; }
    void printSummary() const;

    void endFrame() override;

private:
    enum class Phase { Map, CoinFlip, Dealing, Pick, Fight, Result };

    void observeLevel();
    bool act();
    bool tapMapHex();
    bool tapCoin();
    bool tapCard();
    bool tapResult();
    // The solver's best card of the table's current deal, by its slot in the deal.
    int bestCardSlot();
    void tap(engine::Vec2 screenPoint);
    void shoot(Phase phase);
    bool isAwaitingLastShot() const;
    // The map shows no flip, bounce or camera flight, and has been still for a moment.
    bool isMapSettled();
    // The open result window, fully faded in; none while it fades.
    engine::Behaviour* settledResultWindow() const;

    int target = 0;
    BotKind bot = BotKind::Greedy;
    std::mt19937 rng;
    std::ostream* out = nullptr;
    Screenshot screenshot;
    std::filesystem::path shotDir;

    int finished = 0;
    int won = 0;
    // The level being watched: its controller's instance id, what it reported.
    uint64_t levelController = 0;
    bool reported = false;
    int levelNumber = 0;
    std::string levelName;
    bool fightSeen = false;
    int playerAtFight = 0;
    int aiAtFight = 0;
    std::set<int> shotPhases;
    float cooldownUntil = 0.f;
    // When the fight started, the map last moved, the last level was reported (unscaled time).
    float fightSeenAt = 0.f;
    float mapStillSince = -1.f;
    float lastReportedAt = 0.f;
    // The frame of the last screenshot request.
    int64_t lastShotFrame = 0;
    // The solver of the table it was made for (by instance id), kept for the level's picks.
    std::unique_ptr<game::DuelSolver> solver;
    uint64_t solverTable = 0;
};

}  // namespace app
