// WindowFixture: a fresh runtime with an open window for each test, on $DISPLAY or a private
// Xvfb. The test is skipped, with the reason, when no window can be opened at all.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/Window.h"
#include "tests/engine/backend/PngImage.h"
#include "tests/engine/backend/TestDisplay.h"
#include "tests/support/TestRuntime.h"

namespace backendtest {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one frame that writes a screenshot, and reads it back.
    PngImage shoot(const std::string& name = "shot.png");

    TestDisplay display;
    std::unique_ptr<testsupport::TestRuntime> rt;
    std::unique_ptr<testsupport::TempDir> shots;
    engine::sdl::Window* window = nullptr;
};

}  // namespace backendtest
