// Application: process-wide settings and services of the platform.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    // Opens an http or https address in the system browser; false when refused or failed.
    static bool openURL(std::string_view url);
    static void quit();
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static bool isEditor() { return false; }
    static const std::string& version();
};

}  // namespace engine
