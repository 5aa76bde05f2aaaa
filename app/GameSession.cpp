#include "app/GameSession.h"

#include <iostream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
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
// Simulated seconds the bot may go without finishing a level before the run counts as stuck.
constexpr float kStuckSeconds = 900.f;
// A recorded run goes on this long after the bot's last level, so the file holds the result's
// sounds to their end.
constexpr float kRecordTailSeconds = 2.5f;
}  // namespace

int GameSession::boot(const ProgramOptions& opts, bool windowed) {
    options = opts;
    isWindowed = windowed;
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

    // A person plays on the wall clock; the bot on the simulated one, so that its runs are
    // the same with or without a window and as fast as the machine draws.
    cfg.headless = !isWindowed || options.autoplayLevels > 0;
    cfg.seed = options.seed;
    cfg.dataDir = engine::DataDirectory::resolve(options.dataDir);
    cfg.screenWidth = options.screenWidth;
    cfg.screenHeight = options.screenHeight;
    runtime = &engine::Runtime::boot(cfg);
    return 0;
}

void GameSession::rebootHeadless() {
    isWindowed = false;
    engine::Runtime::shutdown(false);
    cfg.headless = true;
    runtime = &engine::Runtime::boot(cfg);
}

int GameSession::begin(AutoplayBot::Screenshot shot, bool isSilent) {
    // A window sounds through the system's device; a headless run is silent unless it writes
    // the mix to a file.
    engine::AudioConfig audio;
    audio.output = !options.audioOut.empty() ? engine::AudioOutput::WavFile
                   : isWindowed && !isSilent ? engine::AudioOutput::System
                                             : engine::AudioOutput::Null;
    audio.wavPath = options.audioOut;
    audio.isMuted = options.isMuted;
    audio.seed = options.seed;
    if (!engine::Audio::start(audio) && audio.output == engine::AudioOutput::WavFile) {
        std::cerr << "tallyfront: --audio-out: cannot write " << options.audioOut.string() << '\n';
        engine::Runtime::shutdown(false);
        runtime = nullptr;
        return 1;
    }
    engine::Audio::loadSounds(game::GameContent::get().sounds);
    game::Services::useAnalyticsFile(options.analyticsLog.empty() ? cfg.dataDir / "analytics.jsonl"
                                                                  : options.analyticsLog);
    game::AssetLibrary::build(game::GameContent::get());
    game::GameScenes::registerAll();
    engine::SceneManager::loadScene(game::GameScenes::kLoading);

    if (options.autoplayLevels > 0) {
        bot = &runtime->module<AutoplayBot>();
        bot->configure(options.autoplayLevels, options.bot, options.seed, &std::cout, std::move(shot),
                       options.screenshotDir);
    } else if (!isWindowed && options.maxFrames == 0) {
        std::cerr
            << "tallyfront: running headless with nobody to play; stop with Ctrl+C, or use --autoplay N\n";
    }
    return 0;
}

bool GameSession::frame() {
    engine::Runtime& rt = *runtime;
    if (rt.isQuitRequested()) return false;
    if (options.maxFrames > 0 && frameCount >= options.maxFrames) return false;
    if (bot && bot->isDone()) {
        if (options.audioOut.empty()) return false;
        if (recordEnd < 0.f) recordEnd = engine::Time::unscaledTime() + kRecordTailSeconds;
        if (engine::Time::unscaledTime() >= recordEnd) return false;
    }
    rt.frame();
    ++frameCount;
    if (!isFirstGameFrameSeen && engine::SceneManager::activeScene().buildIndex() == game::GameScenes::kGame) {
        isFirstGameFrameSeen = true;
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
            return false;
        }
    }
    return true;
}

int GameSession::finish() {
    if (bot) bot->printSummary();
    engine::Log::info("ran " + std::to_string(frameCount) + " frames, " +
                      std::to_string(engine::Time::unscaledTime()) + " s of game time");
    engine::StoredSettings::save();
    // A bot's run counts only if its progress reached the disk; the store said why it did not.
    if (bot && !engine::StoredSettings::isKeepingProgress() && exitCode == 0) {
        std::cerr << "tallyfront: the progress of this run was not saved to "
                  << engine::StoredSettings::filePath().string() << '\n';
        exitCode = 1;
    }
    engine::Runtime::shutdown(true);
    bot = nullptr;
    runtime = nullptr;
    return exitCode;
}

}  // namespace app
