/*
 * Boots and drives the engine runtime for tests. The constructor boots into a new temporary
 * directory, and the destructor shuts the runtime down before the members go, so the directory
 * outlives it. A restart repeats shutdown, reset and boot on the same directory.
 */
#include "tests/support/TestRuntime.h"

#include <unistd.h>
#include <cstdlib>

#include "engine/core/ProcessState.h"
#include "engine/platform/Input.h"

namespace testsupport {

namespace {
std::filesystem::path makeTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tallyfront-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    return made;
}
}  // namespace

TempDir::TempDir() : dir(makeTempDir()) {}
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TestRuntime::TestRuntime(engine::RuntimeConfig config) : cfg(std::move(config)) {
    cfg.headless = true;
    cfg.dataDir = dir.path();
    capture = std::make_unique<engine::LogCapture>();
    engine::Log::setStderrLevel(engine::LogLevel::Warning);
    boot();
}

TestRuntime::~TestRuntime() {
    engine::Runtime::shutdown(false);
    engine::ProcessState::reset();
    capture.reset();
}

// The constructor boots before a hook can be set, so the hook first runs on a restart.
void TestRuntime::boot() {
    if (bootHook) bootHook();
    engine::Runtime::boot(cfg);
}

void TestRuntime::frames(int count) {
    for (int i = 0; i < count; ++i) runtime().frame();
}

void TestRuntime::seconds(float s) {
    runtime().runSeconds(s);
}

bool TestRuntime::runUntil(const std::function<bool()>& done, float maxSeconds) {
    // The extra frame makes up for rounding down: 0.51 s gives 30 + 1 = 31 frames, and 0 s still
    // allows one.
    int limit = int(maxSeconds * 60.f) + 1;
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        runtime().frame();
    }
    return done();
}

void TestRuntime::tap(engine::Vec2 screenPoint) {
    engine::Input::injectPointerDown(screenPoint);
    frames(1);
    engine::Input::injectPointerUp(screenPoint);
    frames(1);
}

void TestRuntime::restartProcess(bool cleanExit) {
    engine::Runtime::shutdown(cleanExit);
    engine::ProcessState::reset();
    boot();
}

}  // namespace testsupport
