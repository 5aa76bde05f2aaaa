// Test harness: boots the runtime headless in a temporary data dir, advances frames or
// simulated seconds, injects taps, captures the log, and restarts the "process".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"

namespace testsupport {

// A fresh temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
};

class TestRuntime {
public:
    explicit TestRuntime(engine::RuntimeConfig config = {});
    ~TestRuntime();
    TestRuntime(const TestRuntime&) = delete;
    TestRuntime& operator=(const TestRuntime&) = delete;

    engine::Runtime& runtime() { return engine::Runtime::get(); }
    const std::filesystem::path& dataDir() const { return dir.path(); }
    engine::LogCapture& log() { return *capture; }

    void frames(int count = 1);
    // Simulated seconds of unscaled time (whole frames of 1/60 s).
    void seconds(float s);
    // Runs frames until `done` holds or `maxSeconds` have passed; returns whether it held.
    bool runUntil(const std::function<bool()>& done, float maxSeconds);
    // A press in one frame and the release in the next, at a screen point (pixels, origin bottom-left).
    void tap(engine::Vec2 screenPoint);

    // Ends the process (saving the settings when `cleanExit`), resets every
    // process-lifetime static and boots again on the same data dir.
    void restartProcess(bool cleanExit = true);
    // Runs before every later boot (register scenes, content...).
    void setBootHook(std::function<void()> hook) { bootHook = std::move(hook); }

private:
    void boot();

    engine::RuntimeConfig cfg;
    // Removed after the runtime has shut down.
    TempDir dir;
    std::unique_ptr<engine::LogCapture> capture;
    std::function<void()> bootHook;
};

// A fixture with a fresh runtime per test.
class EngineTest : public ::testing::Test {
protected:
    TestRuntime rt;
};

}  // namespace testsupport
