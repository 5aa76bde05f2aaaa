/*
 * Checks three platform services by their visible results: which addresses reach the browser
 * launcher, which directory wins for stored data, and how queued pointer input is spread over
 * frames. A recording launcher, environment variables and an injected tap stand in for the outside
 * world.
 */
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Input.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

TEST(BrowserTest, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Records the address instead of opening a browser. It holds a reference to the local vector,
    // so it must be taken out again before the test ends.
    Browser::setLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool allowed;
    };
    for (Case c : {Case{"https://example.com/privacy", true}, Case{"HTTP://example.com", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://", false}, Case{"https://a.com/ x", false}, Case{"https://a.com/\n", false},
                   Case{"-help", false}, Case{"", false}}) {
        EXPECT_EQ(Application::openURL(c.url), c.allowed) << c.url;
    }
    EXPECT_EQ(opened.size(), 2u);
    Browser::setLauncher({});
}

TEST(DataDirectoryTest, FollowsOverrideThenXdgThenHome) {
    EXPECT_EQ(DataDirectory::resolve("/tmp/x"), "/tmp/x");
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DataDirectory::resolve(), "/data/xdg/tallyfront");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(DataDirectory::resolve(), "/home/p/.local/share/tallyfront");
}

TEST(InputTest, APressAndReleaseQueuedTogetherSpanTwoFrames) {
    testsupport::TestRuntime rt;
    Input::injectTap({10, 20});
    rt.frames(1);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, 20));
    // The release waited for this frame; shown in the first one, it would have hidden the press
    // from code that polls once a frame.
    rt.frames(1);
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
    rt.frames(1);
    EXPECT_FALSE(Input::pointerUp());
}

}  // namespace
