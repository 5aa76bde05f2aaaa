// tallyfront in a web page. The URL's query is the command line:
// ?autoplay=3&bot=greedy&seed=5&clear-saves=1&screen=1080x2340&max-frames=N. Progress and the
// analytics file live in a folder kept in IndexedDB. The bot's lines go to stdout, which the
// page shows in its #log element and on the console; when a run is over the title ends with
// "done" and window.tallyfrontExitCode holds the program's exit code.

#include <chrono>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/ProgramOptions.h"
#include "app/ScreenProbe.h"
#include "engine/backend/web/Page.h"
#include "engine/backend/web/PersistentStorage.h"
#include "engine/backend/web/Window.h"
#include "engine/core/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/platform/Browser.h"
#include "engine/platform/StoredSettings.h"
#include "game/common/SceneObjectHelper.h"
#include "game/content/GameScenes.h"
#include "game/duel/Card.h"
#include "game/duel/CardPlayer.h"
#include "game/services/AnalyticsLog.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kDataDir = "/data";
// Wall time the bot's frames may take per animation frame before one of them is drawn: the
// page shows the run at a few frames a second and spends its time on the game (a drawn frame
// costs a software renderer as much as hundreds of undrawn ones).
constexpr double kAutoplayBudgetMs = 400.0;

struct WebRun {
    app::ProgramOptions options;
    bool isScreenFixed = false;
    app::GameSession session;
    bool isStarted = false;
    bool isFirstFrameReported = false;
    bool hasFailedToStart = false;
    int exitCode = 0;
    double frameMs = 1.0;
};

WebRun& run() {
    static WebRun r;
    return r;
}

// The query as command-line arguments; unknown names end the run with exit code 2.
bool argumentsFromQuery(std::vector<std::string>& args) {
    static const std::set<std::string> valued = {"autoplay", "bot", "seed", "screen", "max-frames"};
    static const std::set<std::string> flags = {"clear-saves"};
    args = {"tallyfront"};
    for (const auto& [key, value] : engine::web::Page::queryParameters()) {
        if (valued.count(key)) {
            args.push_back("--" + key);
            args.push_back(value);
        } else if (flags.count(key)) {
            if (value.empty() || value == "1" || value == "true") args.push_back("--" + key);
            else if (value != "0" && value != "false") {
                std::cerr << "tallyfront: URL parameter " << key << "=" << value
                          << ": give 1 (or nothing) to turn it on, 0 to leave it off\n";
                return false;
            }
        } else {
            std::cerr << "tallyfront: unknown URL parameter \"" << key
                      << "\"; the page takes autoplay, bot, seed, clear-saves, screen and max-frames\n";
            return false;
        }
        if (key == "screen") run().isScreenFixed = true;
    }
    return true;
}

bool start() {
    WebRun& r = run();
    if (int code = r.session.boot(r.options, true)) {
        r.exitCode = code;
        return false;
    }
    engine::web::WindowConfig wc;
    // The bot's fast run is drawn a few times a second, without the cost of multisampling.
    wc.isAntialiased = r.options.autoplayLevels == 0;
    if (r.isScreenFixed) {
        wc.fixedWidth = r.options.screenWidth;
        wc.fixedHeight = r.options.screenHeight;
    }
    std::string why;
    if (!engine::web::Window::open(wc, &why)) {
        std::cerr << "tallyfront: cannot draw in this page (" << why << ")\n";
        engine::Runtime::shutdown(false);
        r.exitCode = 1;
        r.hasFailedToStart = true;
        return false;
    }
    if (int code = r.session.begin({}, r.options.autoplayLevels > 0)) {
        r.exitCode = code;
        r.hasFailedToStart = true;
        return false;
    }
    return true;
}

// Runs the bot's frames for most of an animation frame, drawing only the last of them.
bool autoplayBatch(engine::web::Window& window) {
    WebRun& r = run();
    const auto batchStart = Clock::now();
    auto frameStart = batchStart;
    for (;;) {
        double elapsed = std::chrono::duration<double, std::milli>(frameStart - batchStart).count();
        bool isLast = elapsed + 1.5 * r.frameMs >= kAutoplayBudgetMs;
        window.setDrawing(isLast);
        if (!r.session.frame()) return false;
        if (isLast) return true;
        const auto frameEnd = Clock::now();
        r.frameMs = 0.9 * r.frameMs + 0.1 * std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
        frameStart = frameEnd;
    }
}

bool step() {
    WebRun& r = run();
    if (!r.isStarted) {
        if (!engine::web::PersistentStorage::isSettled()) return true;
        r.isStarted = true;
        if (!start()) return false;
    }
    engine::web::Window* window = engine::web::Window::current();
    bool isGoing = r.session.isAutoplay() && window ? autoplayBatch(*window) : r.session.frame();
    if (!r.isFirstFrameReported && window && window->isDrawing() &&
        engine::SceneManager::activeScene().buildIndex() == game::GameScenes::kGame) {
        r.isFirstFrameReported = true;
        engine::web::Page::markFirstGameFrame();
    }
    return isGoing;
}

// The corners of the table's felt on screen and its authored colour.
void describeFelt(nlohmann::ordered_json& out) {
    engine::GameObject* table = engine::GameObject::find("CardsTable");
    engine::GameObject* felt = table ? game::SceneObjectHelper::getChildByName(table, "Felt") : nullptr;
    engine::Camera* cam = engine::Camera::main();
    if (!felt || !cam || !felt->activeInHierarchy()) return;
    auto& corners = out["felt"] = nlohmann::ordered_json::array();
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
            engine::Vec3 p = cam->worldToScreenPoint(felt->transform()->transformPoint({x, 0.5f, z}));
            corners.push_back({p.x, p.y});
        }
    if (auto* r = felt->getComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) {
        engine::Color c = r->sharedMaterial()->color();
        out["feltColor"] = {c.r, c.g, c.b};
    }
}

// Where the consent popup's button, the coin call, the cards free to pick and the table are,
// in screen pixels from the bottom-left.
std::string probe() {
    nlohmann::ordered_json out;
    if (!engine::Runtime::exists()) return "{}";
    out["scene"] = engine::SceneManager::activeScene().buildIndex();
    out["screen"] = {engine::Screen::width(), engine::Screen::height()};
    if (auto accept = app::ScreenProbe::consentAccept()) out["consent"] = {accept->x, accept->y};
    if (auto coin = app::ScreenProbe::coinCall()) out["coin"] = {coin->x, coin->y};
    out["cards"] = nlohmann::ordered_json::array();
    for (game::Card* card : app::ScreenProbe::pickableCards())
        if (auto p = app::ScreenProbe::cardPoint(card))
            out["cards"].push_back({{"id", card->instanceId()}, {"x", p->x}, {"y", p->y}});
    if (auto* player = game::CardPlayer::current.get()) out["playerNumber"] = player->number;
    describeFelt(out);
    return out.dump();
}

void finished() {
    WebRun& r = run();
    if (r.isStarted && !r.hasFailedToStart && r.exitCode == 0) r.exitCode = r.session.finish();
    std::cout.flush();
    engine::web::PersistentStorage::sync();
    engine::web::Page::setExitCode(r.exitCode);
    engine::web::Page::setTitle(r.exitCode == 0 ? "Tallyfront - done" : "Tallyfront - failed - done");
}

}  // namespace

int main() {
    WebRun& r = run();
    std::vector<std::string> args;
    if (!argumentsFromQuery(args)) {
        r.exitCode = 2;
        finished();
        return 0;
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (auto code = app::parseOptions(int(args.size()), argv.data(), r.options)) {
        r.exitCode = *code;
        finished();
        return 0;
    }
    r.options.dataDir = kDataDir;
    engine::web::PersistentStorage::mount(kDataDir);
    engine::StoredSettings::setSavedListener([] { engine::web::PersistentStorage::sync(); });
    engine::Browser::setLauncher([](const std::string& url) { return engine::web::Page::openTab(url); });
    game::AnalyticsLog::setEcho([](const std::string& line) { engine::web::Page::consoleLog(line); });
    engine::web::Page::setProbe(probe);
    engine::web::Page::runMainLoop(step, finished);
    return 0;
}
