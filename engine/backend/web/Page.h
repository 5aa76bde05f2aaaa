// Page: what the program asks of the web page it runs in: the URL's query parameters, the
// title, the console, and the main loop driven by the browser's animation frames.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::web {

class Page {
public:
    // The query of the page's URL, decoded, in order: "?autoplay=3&clear-saves" gives
    // {"autoplay", "3"}, {"clear-saves", ""}.
    static std::vector<std::pair<std::string, std::string>> queryParameters();
    static void setTitle(std::string_view title);
    // One line on the browser's console.
    static void consoleLog(std::string_view line);
    // Makes `code` readable by scripts driving the page (window.tallyfrontExitCode, and the
    // time since the page started loading as window.tallyfrontDoneMs).
    static void setExitCode(int code);
    // Records the time since the page started loading as window.tallyfrontFirstFrameMs and
    // tells the console.
    static void markFirstGameFrame();
    // window.tallyfrontProbe() returns what `probe` gives (a JSON text), for scripts that drive
    // the page as a person would and need to know where things are.
    static void setProbe(std::function<std::string()> probe);
    // Opens `url` in a new tab, without giving it this page (Browser's launcher here).
    static bool openTab(const std::string& url);
    // Calls `step` once per animation frame of the browser until it returns false, then
    // `finished`. Returns at once; the program lives on after main() returns.
    static void runMainLoop(std::function<bool()> step, std::function<void()> finished = {});
};

}  // namespace engine::web
