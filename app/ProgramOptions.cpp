/*
 * Turns argv into a ProgramOptions with CLI11. Most options are bound to fields of the caller's
 * struct and are written during the parse. Sizes and the frame limit are first taken as text, then
 * checked by the strict parsers above parseOptions, so that a bad value gets a message with a good
 * example. The subcommand switches and the bot kind are also set only after a successful parse. An
 * early return can leave the struct partly filled, so the caller must look at the returned code
 * before using it.
 */
#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string_view>

#include "engine/platform/Application.h"

namespace app {

namespace {
// Splits at the first 'x', so a second one lands in the height and fails the digit check:
// "1080x2340" gives 1080 and 2340, "10x20x30" fails. The width may already be written when the
// height turns out bad, so the caller must not use either number after false.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](std::string_view digits, int& out) {
        // Five digits end at 99999, which keeps the sum below far from the int limit. The empty
        // check turns away "x960" and "540x".
        if (digits.empty() || digits.size() > 5) return false;
        int v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return true;
    };
    std::string_view all(text);
    if (!number(all.substr(0, x), w) || !number(all.substr(x + 1), h)) return false;
    // Both sides must lie from 16 to 16384: "12x900" has good digits but is still refused.
    return w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

// About 190 days of frames at 60 per second.
constexpr int64_t kMaxFrames = 1'000'000'000;

// Decimal digits only, from 1 to `max`.
bool parseCount(std::string_view text, int64_t max, int64_t& out) {
    // Leading zeros are allowed within the 19 characters, so "007" counts as 7.
    if (text.empty() || text.size() > 19) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Checked after each digit, not once at the end: v never exceeds `max` before the next
        // multiplication, so with kMaxFrames it peaks near ten billion, well inside int64_t.
        if (v > max) return false;
    }
    // Only text made of zeros gets this far with v at 0. That is the value the field holds when
    // the option is not given, so it cannot be asked for by hand.
    if (v < 1) return false;
    out = v;
    return true;
}
}  // namespace

std::optional<int> parseOptions(int argc, char** argv, ProgramOptions& out) {
    CLI::App cli{"Tallyfront: a card duel, two armies and a hex world map.", "tallyfront"};
    cli.set_version_flag("--version", "tallyfront " + engine::Application::version());

    // An empty string here means the option was not given, and the defaults in ProgramOptions then
    // stay as they are.
    std::string screen, window, bot = "greedy", maxFrames;
    cli.add_flag("--headless", out.headless, "Run without a window");
    cli.add_option("--autoplay", out.autoplayLevels, "Let a bot play N levels")->check(CLI::Range(1, 100000));
    cli.add_option("--bot", bot, "Bot for --autoplay: greedy, random, worst or best (the solver's play)")
        ->check(CLI::IsMember({"greedy", "random", "worst", "best"}));
    cli.add_option("--seed", out.seed, "Random seed (the same seed and options give the same run)");
    cli.add_option("--data-dir", out.dataDir, "Where settings, log and analytics live");
    cli.add_option("--analytics-log", out.analyticsLog, "Write the analytics events to this file");
    cli.add_flag("--clear-saves", out.clearSaves, "Erase the stored progress at start");
    cli.add_option("--screen", screen, "Headless screen size, WxH (default 1080x1920)");
    cli.add_option("--window", window, "Window size, WxH (default 540x960)");
    cli.add_option("--screenshot", out.screenshotDir, "Write PNG screenshots to this folder");
    cli.add_option("--max-frames", maxFrames, "Stop cleanly after N frames (1 to " + std::to_string(kMaxFrames) + ")");
    cli.add_option("--assets", out.assetsDir, "The content folder (default: the game's assets/)");
    cli.add_flag("--mute", out.isMuted, "Start with all sound off");
    cli.add_option("--audio-out", out.audioOut, "Write the sound mix to this WAV file");

    // The subcommand pointers are kept because only parsed(), asked after the parse, tells which
    // command was chosen.
    CLI::App* validate = cli.add_subcommand("validate", "Check the content and report every error");
    validate->add_option("dir", out.validateDir, "Content folder (default: the game's assets/)");
    validate->add_flag("--strict", out.validateStrict, "A level that cannot be won is an error");

    CLI::App* solve = cli.add_subcommand("solve", "Search every level against the computer and report its balance");
    solve->add_option("records", out.solveRecords, "Level records: names (level_07), level numbers or level files");
    solve->add_option("--json", out.solveJsonFile, "Also write the report as JSON to this file");
    solve->add_option("--html", out.solveHtmlFile, "Also write a page of charts to this file");
    solve->add_option("--level", out.solveLevel, "Play the records at this level (needed for a level file from elsewhere)")
        ->check(CLI::Range(1, 100000));
    // Declared again for the subcommand, since CLI11 does not by default look up an option written
    // after "solve" in the main command. Both write the same field.
    solve->add_option("--assets", out.assetsDir, "The content folder (default: the game's assets/)");

    // Help and version requests are exceptions derived from ParseError, so their handlers must
    // come first; otherwise --help would end with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tallyfront: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    out.validate = validate->parsed();
    out.solve = solve->parsed();
    // IsMember has already refused other names, so the last branch stands for "greedy" alone.
    out.bot = bot == "random" ? BotKind::Random
              : bot == "worst" ? BotKind::Worst
              : bot == "best"  ? BotKind::Best
                               : BotKind::Greedy;
    if (!screen.empty() && !parseSize(screen, out.screenWidth, out.screenHeight)) {
        std::cerr << "tallyfront: --screen: \"" << screen << "\" is not a size like 1080x1920\n\n"
                  << cli.help();
        return 2;
    }
    if (!maxFrames.empty() && !parseCount(maxFrames, kMaxFrames, out.maxFrames)) {
        std::cerr << "tallyfront: --max-frames: \"" << maxFrames << "\" is not a whole number from 1 to "
                  << kMaxFrames << "\n\n"
                  << cli.help();
        return 2;
    }
    // The file may be new, its folder must not be: a typo should not grow a tree of folders.
    if (!out.analyticsLog.empty()) {
        // The error_code form does not throw; a folder that cannot be examined is reported like a
        // missing one. A bare file name has an empty parent, meaning the current folder, and
        // passes.
        std::error_code ec;
        std::filesystem::path folder = out.analyticsLog.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::cerr << "tallyfront: --analytics-log: the folder " << folder.string() << " does not exist\n\n"
                      << cli.help();
            return 2;
        }
    }
    if (!window.empty() && !parseSize(window, out.windowWidth, out.windowHeight)) {
        std::cerr << "tallyfront: --window: \"" << window << "\" is not a size like 540x960\n\n"
                  << cli.help();
        return 2;
    }
    return std::nullopt;
}

}  // namespace app
