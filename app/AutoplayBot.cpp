/*
 * Plays levels by watching the game's state and injecting taps, with at most one tap a frame. Once
 * configured, it works from endFrame: observeLevel follows the current level and counts it when it
 * ends, then act picks a tap for whatever the screen shows, and a pause follows each tap. The
 * flags for the watched level reset when a controller with a new instance id appears, so a level
 * is reported once and each phase is shot once per controller. The result shot of the last level
 * is taken without a tap, and isDone holds the run open for it.
 */
#include "app/AutoplayBot.h"

#include "app/ScreenProbe.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/army/FightModeController.h"
#include "game/common/RectTransformExtensions.h"
#include "game/common/SceneObjectHelper.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/Card.h"
#include "game/duel/CardPlayer.h"
#include "game/duel/CardsMode.h"
#include "game/duel/CoinFlipMoveDraw.h"
#include "game/level/GameController.h"
#include "game/level/GameSettings.h"
#include "game/map/GameMap.h"
#include "game/map/GameMapsManager.h"
#include "game/map/MapHex.h"
#include "game/solver/BotChoice.h"
#include "game/solver/DuelSolver.h"
#include "game/solver/LevelBalance.h"
#include "game/ui/FadeEffectSceneLoad.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GDPRPopUp.h"
#include "game/ui/GameStartLoadingOverlay.h"
#include "game/ui/ScreenChangeOverlay.h"
#include "game/ui/WinScreen.h"

namespace app {

namespace {
// After a tap, act is not called again for this many unscaled seconds; observeLevel still runs in
// between.
constexpr float kTapPause = 0.35f;
// The fight shot waits for the camera's swing and the first clash; the map shot for the map to
// be still this long; the last result shot gives up after this long.
constexpr float kFightShotDelay = 1.8f;
constexpr float kMapStillSeconds = 0.3f;
constexpr float kLastShotTimeout = 6.f;

// The process's resident memory, for the log.
long residentKiB() {
    // The kernel gives these sizes in pages and the second field is the resident set, so with
    // 4096-byte pages 2560 pages become 10240 KiB. A failed open or parse yields 0.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Leaves `point` untouched when the probe finds none, so callers must check the result before
// using it.
bool buttonPoint(const engine::Button* button, engine::Vec2& point) {
    auto p = ScreenProbe::buttonPoint(button);
    if (p) point = *p;
    return bool(p);
}
}  // namespace

// Defined here because the header only forward-declares DuelSolver, and the unique_ptr member
// needs the complete type to destroy it.
AutoplayBot::AutoplayBot() = default;
AutoplayBot::~AutoplayBot() = default;

// Until this runs the target is 0 and isDone is already true, so endFrame does nothing. The stream
// is kept as a bare pointer and must outlive the bot's use of it; null turns the printed lines
// off. The counters are not reset here.
void AutoplayBot::configure(int levels, BotKind kind, uint32_t seed, std::ostream* stream, Screenshot shot,
                            std::filesystem::path dir) {
    target = levels;
    bot = kind;
    rng.seed(seed);
    out = stream;
    screenshot = std::move(shot);
    shotDir = std::move(dir);
}

void AutoplayBot::endFrame() {
    if (isDone()) return;
    // Runs before the target and cooldown checks, so a fight start or a level end is noticed even
    // in frames that may not tap.
    observeLevel();
    if (finished >= target) {
        // Only the last result shot is left to take.
        if (settledResultWindow()) shoot(Phase::Result);
        return;
    }
    if (engine::Time::unscaledTime() < cooldownUntil) return;
    // The pause starts only after a real tap; when act found nothing to tap, it tries again next
    // frame.
    if (act()) cooldownUntil = engine::Time::unscaledTime() + kTapPause;
}

void AutoplayBot::observeLevel() {
    game::GameController* gc = game::GameController::current.get();
    if (!gc) return;
    // Another instance id means another level run, even of the same level number, so everything
    // that happens once per level is armed again.
    if (gc->instanceId() != levelController) {
        levelController = gc->instanceId();
        reported = false;
        fightSeen = false;
        shotPhases.clear();
    }
    // Latched only while the level is unfinished, so the report and the late shots keep the number
    // of the level that was played.
    if (game::GameController::GameStarted && levelNumber != game::GameSettings::curLevel() &&
        !gc->gameFinished) {
        levelNumber = game::GameSettings::curLevel();
        levelName = game::GameSettings::GetLevelStrAnalytics();
    }
    auto* fight = game::FightModeController::current.get();
    auto* table = game::CardsMode::current.get();
    if (!fightSeen && fight && fight->fightStarted() && table && table->players.size() >= 2) {
        fightSeen = true;
        fightSeenAt = engine::Time::unscaledTime();
        // Both sides' numbers are copied once, in the first frame the fight is seen, and not
        // followed after that; the report prints these.
        for (auto& p : table->players) {
            if (!p) continue;
            (p->isPlayer ? playerAtFight : aiAtFight) = p->number;
        }
    }
    // Once the camera has swung over and the armies are charging (or, in a short fight, as it ends).
    if (fightSeen && (gc->gameFinished || engine::Time::unscaledTime() - fightSeenAt >= kFightShotDelay))
        shoot(Phase::Fight);
    // `reported` makes this block run once per controller, although its other conditions can hold
    // for many frames.
    if (!reported && game::GameController::GameStarted && gc->gameFinished && !gc->isSceneChanging) {
        reported = true;
        lastReportedAt = engine::Time::unscaledTime();
        ++finished;
        if (gc->isWin) ++won;
        float seconds = engine::Time::realtimeSinceStartup() - gc->levelStartTime;
        if (out) {
            // The line is built in its own stream, so `fixed` and the precision do not stick to
            // the caller's. The two army numbers are left out when no fight was seen.
            std::ostringstream line;
            line << "level " << levelNumber << " (" << levelName << "): " << (gc->isWin ? "win" : "lose");
            if (fightSeen) line << ", player " << playerAtFight << " vs " << aiAtFight;
            line << ", " << std::fixed << std::setprecision(1) << seconds << " s";
            *out << line.str() << std::endl;
        }
        engine::Log::info("autoplay: level " + std::to_string(levelNumber) + " done after " +
                          std::to_string(engine::Time::frameCount()) + " frames; resident " +
                          std::to_string(residentKiB()) + " KiB");
    }
}

// Returns true only if a tap was injected, which is what starts the cooldown. The checks run in
// order of priority, and the first that applies decides.
bool AutoplayBot::act() {
    // Nothing is tapped while a cover or a transition hides the screen.
    if (game::FadeEffectSceneLoad::IsFading() || game::ScreenChangeOverlay::IsActive ||
        game::GameStartLoadingOverlay::IsActive)
        return false;
    // The consent popup of a first start comes before anything else.
    if (game::GDPRPopUp::IsActive()) {
        auto point = ScreenProbe::consentAccept();
        if (!point) return false;
        tap(*point);
        return true;
    }
    // With a map present and loaded, the map's answer is final: even when it has nothing to tap,
    // results, coin and cards are not tried.
    if (game::GameMapsManager::current && !game::GameMapsManager::isLoadingMap) return tapMapHex();
    if (tapResult()) return true;
    if (tapCoin()) return true;
    return tapCard();
}

bool AutoplayBot::tapMapHex() {
    auto* manager = game::GameMapsManager::current.get();
    game::GameMap* map = manager ? manager->currentGameMap.get() : nullptr;
    if (!map || manager->isClosing || !isMapSettled()) return false;
    auto cameras = engine::Camera::allCameras();
    if (cameras.empty()) return false;
    shoot(Phase::Map);
    // Takes the first open, unfinished fight hex in list order that has a screen point; a hex
    // without one is passed over.
    for (auto& hexRef : map->mapHexes) {
        game::MapHex* hex = hexRef.get();
        if (!hex || !hex->isFightHex || hex->isLocked || hex->isComplete) continue;
        auto p = ScreenProbe::screenPoint(*cameras.front(), hex->transform()->position());
        if (!p) continue;
        tap(*p);
        return true;
    }
    return false;
}

bool AutoplayBot::tapCoin() {
    auto point = ScreenProbe::coinCall();
    if (!point) return false;
    shoot(Phase::CoinFlip);
    tap(*point);
    return true;
}

bool AutoplayBot::tapCard() {
    auto* player = game::CardPlayer::current.get();
    auto* table = game::CardsMode::current.get();
    if (!player || !table) return false;
    // Asked for before the early return below, since a deal in motion may have no pickable card
    // yet.
    if (table->isDealingAnim()) shoot(Phase::Dealing);
    std::vector<game::Card*> free = ScreenProbe::pickableCards();
    const game::GameDealData* deal = table->curDealData();
    if (free.empty() || !deal) return false;
    // The first free card stands as the pick if the solver's choice below cannot be used.
    game::Card* pick = free.front();
    const game::BaseCardsPlayer* opp = player->opponent.get();
    std::vector<game::BotCardView> views;
    // Built in the same order as `free`, so the index BotChoice returns fits both lists.
    for (game::Card* c : free) views.push_back({c->operation, c->operationNumber()});
    if (bot == BotKind::Random) {
        // The distribution includes both ends, hence size - 1: three free cards draw 0, 1 or 2.
        // The list is known to be non-empty here.
        pick = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(rng)];
    } else if (bot == BotKind::Best) {
        int slot = bestCardSlot();
        if (slot >= 0 && size_t(slot) < deal->cards.size() && deal->cards[size_t(slot)]) {
            game::Card* best = deal->cards[size_t(slot)].get();
            // The solver's card is taken only if the screen probe also lists it as pickable.
            if (std::find(free.begin(), free.end(), best) != free.end()) pick = best;
        }
    } else {
        int32_t own = player->number, other = opp ? opp->number : 0;
        pick = free[bot == BotKind::Worst ? game::BotChoice::worst(views, own, other)
                                          : game::BotChoice::greedy(views, own, other)];
    }
    auto point = ScreenProbe::cardPoint(pick);
    // Without a point nothing is tapped and the choice is made afresh next frame; a Random bot
    // then draws again from its generator.
    if (!point) return false;
    shoot(Phase::Pick);
    tap(*point);
    return true;
}

bool AutoplayBot::isMapSettled() {
    auto* manager = game::GameMapsManager::current.get();
    game::GameMap* map = manager ? manager->currentGameMap.get() : nullptr;
    // A missing map counts as moving, so the still time cannot build up without one.
    bool isMoving = !map || map->isBusyInitPendings || game::GameMapsManager::isMapIslandsChanging ||
                    game::MapHex::isAnyMapHexAnimatingClick();
    for (auto& hex : map ? map->mapHexes : std::vector<engine::Ref<game::MapHex>>{})
        if (hex && hex->isFlipping()) isMoving = true;
    const float now = engine::Time::unscaledTime();
    if (isMoving) {
        mapStillSince = -1.f;
        return false;
    }
    // Marks the first still frame; any movement sets it back to -1 and the wait starts over. Still
    // since 10.0, the map is unsettled at 10.2 and settled at 10.4.
    if (mapStillSince < 0.f) mapStillSince = now;
    return now - mapStillSince >= kMapStillSeconds;
}

int AutoplayBot::bestCardSlot() {
    auto* table = game::CardsMode::current.get();
    auto* player = game::CardPlayer::current.get();
    if (!table || !player) return -1;
    // The solver is kept between picks and rebuilt only when the table's instance id changes.
    if (!solver || solverTable != table->instanceId()) {
        game::DuelSolver::Limits limits;
        limits.armyCapacity = game::LevelBalance::gameArmyCapacity();
        solver = std::make_unique<game::DuelSolver>(
            table->levelData, game::LevelBalance::startNumberOf(game::GameSettings::curLevel()), limits);
        solverTable = table->instanceId();
    }
    const game::GameDealData* deal = table->curDealData();
    if (!deal) return -1;
    // The solver numbers a deal's cards in grid order, as the table's slots hold them.
    game::DuelState state;
    state.dealIdx = table->curDealIdx();
    // Maps the solver's card numbers back to table slots, as empty slots get no number. With slot
    // 1 of four empty this holds 0, 2, 3, and the solver's card 1 means slot 2.
    std::vector<int> slots;
    for (size_t i = 0; i < deal->cards.size(); ++i) {
        const game::Card* c = deal->cards[i].get();
        if (!c) continue;
        // The bit is the card's solver number, which is the list's size before the push below;
        // swapping the two lines would mark the wrong card.
        if (c->used()) state.used |= uint64_t(1) << slots.size();
        slots.push_back(int(i));
    }
    const game::BaseCardsPlayer* opp = player->opponent.get();
    state.playerNumber = player->number;
    state.aiNumber = opp ? opp->number : 0;
    state.extraMoves = table->curTurnExtraMove();
    state.isPlayerTurn = true;
    int card = solver->bestPick(state);
    return card >= 0 && size_t(card) < slots.size() ? slots[size_t(card)] : -1;
}

engine::Behaviour* AutoplayBot::settledResultWindow() const {
    for (engine::Behaviour* window : {static_cast<engine::Behaviour*>(game::WinScreen::current.get()),
                                      static_cast<engine::Behaviour*>(game::FailScreen::current.get())}) {
        if (!window || !window->gameObject()->activeInHierarchy()) continue;
        auto* group = window->getComponent<engine::CanvasGroup>();
        // A window without a canvas group counts as fully shown; the limit just under 1 allows for
        // rounding in the fade.
        if (group && group->alpha() < 0.999f) continue;
        return window;
    }
    return nullptr;
}

// A result shot requested in frame 500 holds the run through frame 501 and lets it end at 502.
bool AutoplayBot::isAwaitingLastShot() const {
    if (!screenshot) return false;
    // A shot is written when the next frame renders: the run goes on until it has.
    if (shotPhases.count(int(Phase::Result))) return engine::Time::frameCount() < lastShotFrame + 2;
    // No result shot has been requested yet: wait for the window to settle, but only for a limited
    // time after the last report.
    return engine::Time::unscaledTime() - lastReportedAt < kLastShotTimeout;
}

bool AutoplayBot::tapResult() {
    engine::Behaviour* window = settledResultWindow();
    if (!window) return false;
    auto* button =
        game::SceneObjectHelper::getChildComponentByName<engine::Button>(window->gameObject(), "RestartBtn");
    engine::Vec2 point;
    if (!buttonPoint(button, point)) return false;
    shoot(Phase::Result);
    tap(point);
    return true;
}

void AutoplayBot::tap(engine::Vec2 screenPoint) {
    engine::Input::injectTap(screenPoint);
}

void AutoplayBot::shoot(Phase phase) {
    if (!screenshot || shotPhases.count(int(phase))) return;
    shotPhases.insert(int(phase));
    lastShotFrame = engine::Time::frameCount();
    // Indexed by the Phase value, so the order must match the enum.
    static const char* names[] = {"map", "coin", "dealing", "pick", "fight", "result"};
    char file[64];
    // The fight and the result belong to the level just played; the rest to the one coming.
    bool played = phase == Phase::Fight || phase == Phase::Result;
    // While no level has been seen started, levelNumber is 0 and the current level setting stands
    // in.
    int level = played && levelNumber > 0 ? levelNumber : game::GameSettings::curLevel();
    std::snprintf(file, sizeof file, "level%03d_%s.png", level, names[int(phase)]);
    screenshot(shotDir / file);
}

void AutoplayBot::printSummary() const {
    if (out)
        *out << "played " << finished << " levels: " << won << " won, " << finished - won << " lost"
             << std::endl;
}

}  // namespace app
