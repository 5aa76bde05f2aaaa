// PNG files of frames: pixel order, folders and names.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/backend/sdl/Screenshot.h"
#include "tests/engine/backend/PngImage.h"
#include "tests/support/TestRuntime.h"

namespace backendtest {
namespace {

using engine::sdl::Screenshot;

TEST(ScreenshotTest, WritesRowsTopDownIntoNewFolders) {
    testsupport::TempDir dir;
    // 2 x 2: red, green on top; blue, white below.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Neither folder exists yet, so writing has to create both.
    std::filesystem::path path = dir.path() / "a" / "b" / "shot.png";
    std::string why;
    ASSERT_TRUE(Screenshot::writePng(path, 2, 2, rgba, &why)) << why;
    PngImage png = PngImage::load(path);
    ASSERT_EQ(png.width, 2);
    ASSERT_EQ(png.height, 2);
    EXPECT_TRUE(png.at(0, 0).near(1, 0, 0, 0));
    EXPECT_TRUE(png.at(1, 0).near(0, 1, 0, 0));
    // Bottom-left on the screen is row 1, column 0 of the file: blue. An image written upside down
    // would give red.
    EXPECT_TRUE(png.atScreen(0, 0).near(0, 0, 1, 0)) << "screen points start at the bottom";

    // A 4 x 4 image needs 64 bytes and gets 16, so it must be refused, with the file named in the
    // reason.
    EXPECT_FALSE(Screenshot::writePng(dir.path() / "short.png", 4, 4, rgba, &why));
    EXPECT_NE(why.find("short.png"), std::string::npos);
    // The temporary stream creates an empty file and closes it at once.
    std::ofstream(dir.path() / "file");
    EXPECT_FALSE(Screenshot::writePng(dir.path() / "file" / "x.png", 2, 2, rgba, &why))
        << "a file is in the way";
}

TEST(ScreenshotTest, NamesSkipFilesThatExist) {
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "screenshot-0001.png");
    std::ofstream(dir.path() / "screenshot-0002.png");
    int counter = 1;
    EXPECT_EQ(Screenshot::nextFreeName(dir.path(), counter), dir.path() / "screenshot-0003.png");
    // Nothing was written as 0003, so the step to 0004 shows that the counter itself moves past
    // each name given out.
    EXPECT_EQ(Screenshot::nextFreeName(dir.path(), counter), dir.path() / "screenshot-0004.png");
}

}  // namespace
}  // namespace backendtest
