// Browser: opens web pages in the system browser through xdg-open, started without a
// shell. Only http and https addresses are accepted.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Browser {
public:
    using Launcher = std::function<bool(const std::string& url)>;

    static bool open(std::string_view url);
    // http:// or https:// with a host, and no spaces or control characters.
    static bool isAllowedUrl(std::string_view url);
    // Replaces the xdg-open launch (tests); an empty launcher restores it.
    static void setLauncher(Launcher launcher);
};

}  // namespace engine
