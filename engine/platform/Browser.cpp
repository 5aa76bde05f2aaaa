#include "engine/platform/Browser.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <string>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

namespace {
Browser::Launcher& launcher() {
    static Browser::Launcher l;
    return l;
}

bool startXdgOpen(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs: the web backend installs a launcher that opens a tab.
    Log::warning("Cannot show " + url + ": no browser launcher installed");
    return false;
#else
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warning("Cannot start xdg-open to show " + url);
        return false;
    }
    // xdg-open returns once it handed the address over; do not leave a zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Browser::isAllowedUrl(std::string_view url) {
    size_t hostStart;
    if (startsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (startsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    // The host is what comes before the first '/', '?' or '#': it must not be empty.
    if (url.size() <= hostStart || std::string_view("/?#").find(url[hostStart]) != std::string_view::npos)
        return false;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool Browser::open(std::string_view url) {
    std::string u(url);
    if (!isAllowedUrl(url)) {
        Log::warning("Refused to open '" + u + "': only http and https addresses are opened");
        return false;
    }
    if (launcher()) return launcher()(u);
    return startXdgOpen(u);
}

void Browser::setLauncher(Launcher l) {
    launcher() = std::move(l);
}

}  // namespace engine
