#include "app/GameProgram.h"

#include <chrono>
#include <csignal>
#include <iostream>

#include "app/AutoplayBot.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/StoredSettings.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameContent.h"
#include "game/content/GameScenes.h"
#include "game/services/Services.h"

namespace app {

namespace {
// The signal that asked the program to stop, or 0.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int signal) {
    stopRequested = signal;
    // A second one ends the program at once.
    std::signal(signal, SIG_DFL);
}

// Simulated seconds the bot may go without finishing a level before the run counts as stuck.
constexpr float kStuckSeconds = 900.f;
// A recorded run goes on this long after the bot's last level, so the file holds the result's
// sounds to their end.
constexpr float kRecordTailSeconds = 2.5f;
}  // namespace

int runGame(const ProgramOptions& options) {
    const auto processStart = std::chrono::steady_clock::now();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::filesystem::path assets =
        options.assetsDir.empty() ? game::GameContent::defaultAssetsDir() : options.assetsDir;
    game::ContentErrors errors;
    game::GameContent content = game::GameContent::load(assets, errors);
    if (!errors.empty()) {
        std::cerr << errors.text() << "tallyfront: the content has errors; not starting\n";
        return 1;
    }
    if (options.clearSaves) content.config.clearSaves = true;
    game::GameContent::set(std::move(content));

    engine::RuntimeConfig cfg;
    bool windowed = !options.headless;
    // A person plays on the wall clock; the bot on the simulated one, so that its runs are
    // the same with or without a window and as fast as the machine draws.
    cfg.headless = !windowed || options.autoplayLevels > 0;
    cfg.seed = options.seed;
    cfg.dataDir = engine::DataDirectory::resolve(options.dataDir);
    cfg.screenWidth = options.screenWidth;
    cfg.screenHeight = options.screenHeight;
    engine::Runtime* booted = &engine::Runtime::boot(cfg);
    if (windowed) {
        engine::sdl::WindowConfig wc;
        wc.width = options.windowWidth;
        wc.height = options.windowHeight;
        wc.screenshotDir = options.screenshotDir;
        std::string why;
        if (!engine::sdl::Window::open(wc, &why)) {
            std::cerr << "tallyfront: cannot open a window (" << why << "); running headless\n";
            windowed = false;
            engine::Runtime::shutdown(false);
            cfg.headless = true;
            booted = &engine::Runtime::boot(cfg);
        }
    }
    engine::Runtime& rt = *booted;
    // A window sounds through the system's device; a headless run is silent unless it writes
    // the mix to a file.
    engine::AudioConfig audio;
    audio.output = !options.audioOut.empty() ? engine::AudioOutput::WavFile
                   : windowed                ? engine::AudioOutput::System
                                             : engine::AudioOutput::Null;
    audio.wavPath = options.audioOut;
    audio.isMuted = options.isMuted;
    audio.seed = options.seed;
    if (!engine::Audio::start(audio) && audio.output == engine::AudioOutput::WavFile) {
        std::cerr << "tallyfront: --audio-out: cannot write " << options.audioOut.string() << '\n';
        engine::Runtime::shutdown(false);
        return 1;
    }
    engine::Audio::loadSounds(game::GameContent::get().sounds);
    game::Services::useAnalyticsFile(options.analyticsLog.empty() ? cfg.dataDir / "analytics.jsonl"
                                                                  : options.analyticsLog);
    game::AssetLibrary::build(game::GameContent::get());
    game::GameScenes::registerAll();
    engine::SceneManager::loadScene(game::GameScenes::kLoading);

    AutoplayBot* bot = nullptr;
    if (options.autoplayLevels > 0) {
        bot = &rt.module<AutoplayBot>();
        AutoplayBot::Screenshot shot;
        if (windowed && !options.screenshotDir.empty())
            shot = [](const std::filesystem::path& file) {
                if (auto* w = engine::sdl::Window::current()) w->requestScreenshot(file);
            };
        bot->configure(options.autoplayLevels, options.bot, options.seed, &std::cout, shot,
                       options.screenshotDir);
    } else if (!windowed && options.maxFrames == 0) {
        std::cerr
            << "tallyfront: running headless with nobody to play; stop with Ctrl+C, or use --autoplay N\n";
    }

    int64_t frames = 0;
    int lastPlayed = 0;
    float lastProgress = 0.f;
    int exitCode = 0;
    bool firstGameFrame = false;
    float recordEnd = -1.f;
    while (!rt.isQuitRequested() && !stopRequested) {
        if (options.maxFrames > 0 && frames >= options.maxFrames) break;
        if (bot && bot->isDone()) {
            if (options.audioOut.empty()) break;
            if (recordEnd < 0.f) recordEnd = engine::Time::unscaledTime() + kRecordTailSeconds;
            if (engine::Time::unscaledTime() >= recordEnd) break;
        }
        rt.frame();
        ++frames;
        if (!firstGameFrame && engine::SceneManager::activeScene().buildIndex() == game::GameScenes::kGame) {
            firstGameFrame = true;
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            processStart);
            engine::Log::info("first game frame " + std::to_string(ms.count()) + " ms after start");
        }
        if (bot) {
            if (bot->levelsPlayed() != lastPlayed) {
                lastPlayed = bot->levelsPlayed();
                lastProgress = engine::Time::unscaledTime();
            } else if (engine::Time::unscaledTime() - lastProgress > kStuckSeconds) {
                std::cerr << "tallyfront: autoplay made no progress for " << kStuckSeconds
                          << " simulated seconds; stopping\n";
                exitCode = 1;
                break;
            }
        }
    }
    if (bot) bot->printSummary();
    engine::Log::info("ran " + std::to_string(frames) + " frames, " +
                      std::to_string(engine::Time::unscaledTime()) + " s of game time");
    engine::StoredSettings::save();
    // A bot's run counts only if its progress reached the disk; the store said why it did not.
    if (bot && !engine::StoredSettings::isKeepingProgress() && exitCode == 0) {
        std::cerr << "tallyfront: the progress of this run was not saved to "
                  << engine::StoredSettings::filePath().string() << '\n';
        exitCode = 1;
    }
    engine::Runtime::shutdown(true);
    // Stopped from outside: the shell's code for death by that signal, after the save.
    if (stopRequested) {
        if (bot) std::cerr << "tallyfront: stopped by signal " << int(stopRequested) << " before the autoplay ended\n";
        return 128 + int(stopRequested);
    }
    return exitCode;
}

}  // namespace app
