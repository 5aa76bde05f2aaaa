// The program in its window, under a private X server: the bot plays and leaves a
// screenshot of each phase a person would recognise.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/ProgramRunner.h"
#include "tests/engine/backend/PngImage.h"
#include "tests/engine/backend/TestDisplay.h"
#include "tests/support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

TEST(WindowAutoplayTest, TheBotPlaysInTheWindowAndEveryPhaseIsOnScreen) {
    backendtest::TestDisplay display;
    std::string why;
    if (!getenv("DISPLAY") && !display.startPrivate(&why)) GTEST_SKIP() << "no X display: " << why;
    testsupport::TempDir dir;
    fs::path shots = dir.path() / "shots";
    auto r = e2e::runProgram({"--autoplay", "2", "--window", "270x480", "--screenshot", shots.string(),
                              "--data-dir", (dir.path() / "data").string()},
                             // The GL driver's and D-Bus's own leaks would fail a sanitizer build.
                             {"LIBGL_ALWAYS_SOFTWARE=1", "ASAN_OPTIONS=detect_leaks=0"});
    if (r.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("played 2 levels"), std::string::npos) << r.out;
    // The last level's result too, written before the program ends.
    for (const char* phase : {"level001_dealing", "level001_pick", "level001_fight", "level001_result",
                              "level002_map", "level002_coin", "level002_result"}) {
        fs::path file = shots / (std::string(phase) + ".png");
        backendtest::PngImage png = backendtest::PngImage::load(file);
        ASSERT_GT(png.width, 0) << file;
        EXPECT_GT(png.distinctColors(), 40) << file;
    }
    // The result window is shot once it has faded in: its paper is opaque near the panel's
    // top-left corner (the panel is 880 x 940 reference units, 60 above the middle, at a quarter
    // of the reference size).
    for (const char* phase : {"level001_result", "level002_result"}) {
        backendtest::PngImage png = backendtest::PngImage::load(shots / (std::string(phase) + ".png"));
        ASSERT_GT(png.width, 0);
        backendtest::Rgba paper = png.atScreen(35.f, 355.f);
        EXPECT_TRUE(paper.near(0xfb / 255.f, 0xf8 / 255.f, 0xf1 / 255.f, 12))
            << phase << ": " << paper.r << ", " << paper.g << ", " << paper.b;
    }
}

}  // namespace
