// The window's mouse and touch events as the primary pointer of Input.
#include <gtest/gtest.h>

#include "engine/backend/gl/PointerRouter.h"
#include "engine/platform/Input.h"
#include "tests/support/TestRuntime.h"

namespace backendtest {
namespace {

using namespace engine;
using gl::PointerRouter;

// Feeds window events to the router and reads them back through Input, one runtime frame at a
// time.
class PointerRouterTest : public testsupport::EngineTest {
protected:
    // A high-DPI window: 540 x 960 points, 1080 x 1920 pixels.
    void SetUp() override { router.setSizes(540, 960, 1080, 1920); }

    struct Seen {
        bool down, up, held;
        Vec2 position;
    };
    // Input takes up routed events when a frame runs, so call this after each event to be checked.
    // Down and up hold for that one frame, while held and position last.
    Seen frame() {
        rt.frames(1);
        return {Input::pointerDown(), Input::pointerUp(), Input::pointerHeld(), Input::pointerPosition()};
    }

    PointerRouter router;
};

TEST_F(PointerRouterTest, MousePointsBecomeDrawablePixelsFromTheBottomLeft) {
    router.mouseDown(10, 20);
    Seen s = frame();
    EXPECT_TRUE(s.down);
    // A mouse point stands for its middle: (10 + 0.5) x 2 = 21 and (20 + 0.5) x 2 = 41 from the
    // top, then y is flipped.
    EXPECT_EQ(s.position, Vec2(21, 1920 - 41));
    router.mouseMove(539, 959);
    EXPECT_EQ(frame().position, Vec2(1079, 1));
    router.mouseUp(539, 959);
    EXPECT_TRUE(frame().up);
    // Touches come as fractions of the window, with y from the top: 0.5 x 1080 and (1 - 0.25) x
    // 1920.
    EXPECT_EQ(router.fromTouch(0.5f, 0.25f), Vec2(540, 1440));
}

TEST_F(PointerRouterTest, OnePointerAtATime) {
    struct Step {
        const char* what;
        void (*act)(PointerRouter&);
        bool down, up, held;
        Vec2 position;
    };
    // The steps run in order on one router, and each relies on the state left by those before it;
    // moving or removing one changes what the later ones should see.
    const Step steps[] = {
        {"a finger goes down",
         [](PointerRouter& r) { r.fingerDown(3, 0.5f, 0.5f); },
         true,
         false,
         true,
         {540, 960}},
        {"a second finger is ignored",
         [](PointerRouter& r) { r.fingerDown(4, 0.1f, 0.1f); },
         false,
         false,
         true,
         {540, 960}},
        {"mouse made from the touch is ignored",
         [](PointerRouter& r) {
             // The last argument marks events made from a touch; taking them too would report the
             // same press twice.
             r.mouseDown(5, 5, true);
             r.mouseMove(5, 5, true);
         },
         false,
         false,
         true,
         {540, 960}},
        {"a real mouse waits its turn",
         [](PointerRouter& r) {
             // Finger 3 still owns the pointer, so this press is dropped, not kept for later. That
             // is why the mouse release further down counts as stray.
             r.mouseDown(5, 5);
             r.mouseMove(5, 5);
         },
         false,
         false,
         true,
         {540, 960}},
        {"the first finger moves",
         [](PointerRouter& r) { r.fingerMove(3, 0.25f, 0.5f); },
         false,
         false,
         true,
         {270, 960}},
        {"the second finger's release is ignored",
         [](PointerRouter& r) { r.fingerUp(4, 0.1f, 0.1f); },
         false,
         false,
         true,
         {270, 960}},
        {"the first finger lifts",
         [](PointerRouter& r) { r.fingerUp(3, 0.25f, 0.75f); },
         false,
         true,
         false,
         {270, 480}},
        {"a stray mouse release is ignored",
         [](PointerRouter& r) { r.mouseUp(5, 5); },
         false,
         false,
         false,
         {270, 480}},
        {"the mouse presses",
         [](PointerRouter& r) { r.mouseDown(99.5f, 479.5f); },
         true,
         false,
         true,
         {200, 960}},
        {"focus goes: let go where it was",
         [](PointerRouter& r) { r.focusLost(); },
         false,
         true,
         false,
         {200, 960}},
    };
    // The mouse press shows the half point again: (99.5 + 0.5) x 2 = 200 and 1920 - (479.5 + 0.5)
    // x 2 = 960.
    for (const Step& step : steps) {
        step.act(router);
        Seen s = frame();
        EXPECT_EQ(s.down, step.down) << step.what;
        EXPECT_EQ(s.up, step.up) << step.what;
        EXPECT_EQ(s.held, step.held) << step.what;
        EXPECT_EQ(s.position, step.position) << step.what;
    }
}

}  // namespace
}  // namespace backendtest
