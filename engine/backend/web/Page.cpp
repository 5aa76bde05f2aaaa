/*
 * Connects the program to the page's JavaScript. Small script functions do the browser's side, and
 * the Page methods wrap them, passing texts as terminated strings and freeing the buffer the
 * script allocates for the query. The probe goes the other way: the page calls an exported
 * function, which runs the stored callback. The probe and the main loop's callbacks are held in
 * function-local statics, so there is one of each and setting it again replaces it.
 */
#include "engine/backend/web/Page.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// The query as "key\nvalue\n" pairs; the caller frees it.
EM_JS(char*, pageQuery, (), {
    const nl = String.fromCharCode(10);
    const line = (t) => t.split(nl).join(" ") + nl;
    let text = "";
    new URLSearchParams(window.location.search).forEach(function(value, key) { text += line(key) + line(value); });
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, pageSetTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, pageConsoleLog, (const char* line), { console.log(UTF8ToString(line)); });
EM_JS(void, pageSetExitCode, (int code), {
    window.tallyfrontExitCode = code;
    window.tallyfrontDoneMs = performance.now();
});
EM_JS(void, pageMarkFirstGameFrame, (), {
    window.tallyfrontFirstFrameMs = performance.now();
    console.log("first game frame drawn " + Math.round(window.tallyfrontFirstFrameMs) +
                " ms after the page started loading");
});

EM_JS(int, pageOpenTab, (const char* url), {
    const w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return w || window.opener === null ? 1 : 0;
});

EM_JS(void, pageInstallProbe, (), {
    window.tallyfrontProbe = function() { return UTF8ToString(_tallyfrontPageProbe()); };
});

namespace engine::web {

namespace {
std::function<std::string()>& probeFunction() {
    static std::function<std::string()> probe;
    return probe;
}

struct Loop {
    std::function<bool()> step;
    std::function<void()> finished;
};
Loop& loop() {
    static Loop l;
    return l;
}

// The loop is cancelled and its slot emptied before `finished` runs, so that callback may call
// runMainLoop() again without its new step being wiped. An empty step ends the loop on its first
// frame.
void runStep() {
    Loop& l = loop();
    if (l.step && l.step()) return;
    emscripten_cancel_main_loop();
    auto finished = std::move(l.finished);
    l = {};
    if (finished) finished();
}
}  // namespace

std::vector<std::pair<std::string, std::string>> Page::queryParameters() {
    char* raw = pageQuery();
    std::string text = raw ? raw : "";
    std::free(raw);
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t keyEnd = text.find('\n', at);
        // For "autoplay\n3\nclear-saves\n\n" the first pair ends at 10, and the second has its
        // newlines at 22 and 23, which gives an empty value. The script turns newlines inside keys
        // and values into spaces, so they cannot shift the pairs.
        size_t valueEnd = keyEnd == std::string::npos ? std::string::npos : text.find('\n', keyEnd + 1);
        if (valueEnd == std::string::npos) break;
        out.emplace_back(text.substr(at, keyEnd - at), text.substr(keyEnd + 1, valueEnd - keyEnd - 1));
        at = valueEnd + 1;
    }
    return out;
}

void Page::setTitle(std::string_view title) {
    // A string_view need not end in a zero byte; the copy adds the one that UTF8ToString looks
    // for.
    pageSetTitle(std::string(title).c_str());
}

void Page::consoleLog(std::string_view line) {
    pageConsoleLog(std::string(line).c_str());
}

void Page::setExitCode(int code) {
    pageSetExitCode(code);
}

void Page::markFirstGameFrame() {
    pageMarkFirstGameFrame();
}

bool Page::openTab(const std::string& url) {
    return pageOpenTab(url.c_str()) != 0;
}

void Page::setProbe(std::function<std::string()> probe) {
    probeFunction() = std::move(probe);
    pageInstallProbe();
}

void Page::runMainLoop(std::function<bool()> step, std::function<void()> finished) {
    // Stored first, because runStep takes no arguments and finds its callbacks here.
    loop() = {std::move(step), std::move(finished)};
    // 0 fps: the browser's requestAnimationFrame paces the loop; no simulated infinite loop,
    // so main() returns and the page stays responsive.
    emscripten_set_main_loop(&runStep, 0, 0);
}

}  // namespace engine::web

// Called by window.tallyfrontProbe(); the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tallyfrontPageProbe() {
    static std::string text;
    auto& probe = engine::web::probeFunction();
    // Without a probe the page still gets valid JSON, an empty object.
    text = probe ? probe() : std::string("{}");
    return text.c_str();
}
