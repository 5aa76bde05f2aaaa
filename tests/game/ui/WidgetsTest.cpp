/*
 * Checks a button with three looks, an inform banner, a top offset for tall screens and a camera
 * field-of-view controller on a live runtime. The button, banner and camera objects are built
 * inactive and switched on once their fields are set, because set-up runs on activation. Tests
 * then inject input or run frames through rt and compare what the objects show. Exact registry
 * counts rely on the banner lists starting each test empty.
 */
#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/ui/ButtonStated.h"
#include "game/ui/InformWindow.h"
#include "game/ui/MobileTopOffsetUI.h"
#include "game/ui/NarrowScreenCameraFOVController.h"
#include "tests/game/ui/ScreensFixtures.h"

using namespace engine;
using game::ButtonStated;
using game::InformWindow;
using screenstest::button;
using screenstest::panel;

namespace {

class WidgetsTest : public testsupport::EngineTest {};

// A stated button with three looks, each holding a "Label" and an "Other" label.
struct StatedButton {
    ButtonStated* stated;
    Button* button;
    GameObject* looks[3];
    int clicks = 0;

    // The object stays off until the looks are assigned, so the component's set-up finds them when
    // setActive(true) runs it. With isDisabledAtStart, setDisabled comes before that set-up, which
    // must then keep the disabled look.
    explicit StatedButton(GameObject* canvas, bool isDisabledAtStart = false) {
        button = screenstest::button("Stated", canvas);
        GameObject* go = button->gameObject();
        go->setActive(false);
        const char* names[3] = {"Normal", "Pressed", "Disabled"};
        for (int i = 0; i < 3; ++i) {
            looks[i] = panel(names[i], go);
            panel("Label", looks[i])->addComponent<Text>();
            panel("Other", looks[i])->addComponent<Text>();
        }
        stated = go->addComponent<ButtonStated>();
        stated->normalState = looks[0];
        stated->pressedState = looks[1];
        stated->disabledState = looks[2];
        if (isDisabledAtStart) stated->setDisabled(true);
        go->setActive(true);
        // The listener keeps this pointer, so the helper must stay where it was built, uncopied,
        // for as long as clicks can arrive.
        stated->addOnClickListener([this] { ++clicks; });
    }
    // Joins the names of the active looks. Two looks on at once would give "NormalPressed" and
    // none an empty string, so a match with one name also proves the other two are off.
    std::string shown() const {
        std::string s;
        for (GameObject* l : looks)
            if (l->activeSelf()) s += l->name();
        return s;
    }
    std::string text(int look, const char* child) const {
        return looks[look]->transform()->find(child)->gameObject()->getComponent<Text>()->text();
    }
};

TEST_F(WidgetsTest, StatedButtonShowsPressesAndIgnoresThemWhileDisabled) {
    screenstest::makeEventSystem();
    GameObject* canvas = uitest::makeCanvas("Canvas")->gameObject();
    StatedButton b(canvas);
    EXPECT_EQ(b.shown(), "Normal");
    EXPECT_EQ(b.button->transition(), SelectableTransition::None);

    Vec2 at = screenstest::centerOf(b.button);
    Input::injectPointerDown(at);
    rt.frames(1);
    EXPECT_EQ(b.shown(), "Pressed");
    Input::injectPointerUp(at);
    rt.frames(1);
    EXPECT_EQ(b.shown(), "Normal");
    EXPECT_EQ(b.clicks, 1);

    // No frame runs between the call and the checks: the look and interactable must change inside
    // setDisabled itself.
    b.stated->setDisabled(true);
    EXPECT_EQ(b.shown(), "Disabled");
    EXPECT_FALSE(b.button->interactable());
    Input::injectPointerDown(at);
    rt.frames(1);
    EXPECT_EQ(b.shown(), "Disabled");
    Input::injectPointerUp(at);
    rt.frames(1);
    EXPECT_EQ(b.clicks, 1);

    b.stated->setDisabled(false);
    EXPECT_EQ(b.shown(), "Normal");
    EXPECT_TRUE(b.button->interactable());
}

TEST_F(WidgetsTest, StatedButtonDisabledBeforeItsSetUpStartsDisabled) {
    GameObject* canvas = uitest::makeCanvas("Canvas")->gameObject();
    StatedButton b(canvas, true);
    EXPECT_TRUE(b.stated->inited);
    EXPECT_EQ(b.shown(), "Disabled");
    EXPECT_FALSE(b.button->interactable());
}

TEST_F(WidgetsTest, StatedButtonLabelsByNameOrAll) {
    GameObject* canvas = uitest::makeCanvas("Canvas")->gameObject();
    StatedButton b(canvas);
    // With a child name, only the children of that name change, in the inactive looks as well. The
    // later call without a name must also reach "Other", which this one leaves empty.
    b.stated->setStatesTFText("Label", "Play");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.text(i, "Label"), "Play");
        EXPECT_EQ(b.text(i, "Other"), "");
    }
    b.stated->setStatesTFText("Go");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.text(i, "Other"), "Go");
}

// Builds a banner whose ID is set before activation, since that is when it registers. It may come
// back hidden despite the final setActive(true): a banner that registers turns itself off to wait
// for ShowInformByID, while one whose ID is taken stays on.
InformWindow* banner(const std::string& name, const std::string& id, GameObject* parent) {
    GameObject* go = panel(name, parent);
    go->setActive(false);
    auto* w = go->addComponent<InformWindow>();
    w->activationID = id;
    go->setActive(true);
    return w;
}

TEST_F(WidgetsTest, BannerPlaysOnceAndOnlyTheFirstOfAnIdAnswers) {
    GameObject* canvas = uitest::makeCanvas("Canvas")->gameObject();
    InformWindow* first = banner("First", "saved", canvas);
    InformWindow* second = banner("Second", "saved", canvas);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    ASSERT_EQ(InformWindow::currentInformIDs.size(), 1u);

    InformWindow::ShowInformByID("unknown");
    InformWindow::ShowInformByID("saved");
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->isShowing);
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 2.5f);
    EXPECT_FLOAT_EQ(first->transform()->localScale().y, 0.1f);

    rt.seconds(1.0f);  // holding between 0.5 s and 1.5 s
    EXPECT_NEAR(first->transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(first->transform()->localScale().y, 1.f, 1e-4f);
    // Now 1.8 s in, 0.3 s past the end of the hold: the banner has closed and its scale is back at
    // 1.
    rt.seconds(0.8f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->localScale(), Vec3(1.f));

    // The banner has played once, so a second call with its ID must not reopen it.
    InformWindow::ShowInformByID("saved");
    rt.frames(1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
}

TEST_F(WidgetsTest, DestroyedBannersLeaveTheRegistryInStep) {
    GameObject* canvas = uitest::makeCanvas("Canvas")->gameObject();
    InformWindow* first = banner("First", "a", canvas);
    InformWindow* duplicate = banner("Duplicate", "a", canvas);
    banner("Other", "b", canvas);
    // The duplicate never registered, so its removal must leave the first banner's entry "a" in
    // place. Destruction is checked after a frame, when it has taken effect.
    Object::destroy(duplicate->gameObject());
    rt.frames(1);
    ASSERT_EQ(InformWindow::currentInformIDs, (std::vector<std::string>{"a", "b"}));
    Object::destroy(first->gameObject());
    rt.frames(1);
    ASSERT_EQ(InformWindow::currentInformIDs, (std::vector<std::string>{"b"}));
    // The ID list and the window list are matched by index, so both must lose the same entry: with
    // "a" gone, "Other" moves to index 0 beside "b".
    ASSERT_EQ(InformWindow::currentInformWindows.size(), 1u);
    EXPECT_EQ(InformWindow::currentInformWindows[0]->gameObject()->name(), "Other");
}

struct OffsetCase {
    int screenW, screenH;
    // Downward move in pixels, taken as y before minus y after: 2340 * 0.035 = 81.9 at full scale,
    // 40.95 at half, and 0 up to a height of twice the width.
    float expectedDrop;
};

class MobileTopOffsetTest : public testsupport::EngineTest,
                            public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(MobileTopOffsetTest, MovesListedChildrenAndExtrasOnceOnNarrowCanvases) {
    const OffsetCase& c = GetParam();
    Screen::setResolution(c.screenW, c.screenH);
    GameObject* canvas = uitest::makeCanvas("Canvas")->gameObject();
    GameObject* holder = panel("Holder", canvas);
    GameObject* listed = panel("Top", holder);
    GameObject* spaced = panel("Coins", holder);
    GameObject* unlisted = panel("Middle", holder);
    GameObject* elsewhere = panel("Elsewhere", canvas);
    GameObject* tracked[] = {listed, spaced, unlisted, elsewhere};
    float before[4];
    for (int i = 0; i < 4; ++i) before[i] = tracked[i]->transform()->position().y;

    auto* offset = holder->addComponent<game::MobileTopOffsetUI>();
    // The uneven spaces check that names are trimmed after the split at commas. "Middle" is left
    // out and must stay put.
    offset->offsetObjectChildNames = "Top,  Coins ";
    // "Top" is also in the name list, yet it must drop only once. "Elsewhere" lies outside the
    // holder, so only this list can reach it.
    offset->addonOffsetObjects = {listed, elsewhere};
    // The holder is already active, so the component must wait until this frame to read the fields
    // set after it was added.
    rt.frames(1);

    const float expected[] = {c.expectedDrop, c.expectedDrop, 0.f, c.expectedDrop};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(before[i] - tracked[i]->transform()->position().y, expected[i], 1e-3f)
            << tracked[i]->name();
}

// Screens are scaled by width to a 1080-unit canvas: 1080 x 2160 is exactly 0.5; 540 x 1170 gives a
// 1080 x 2340 canvas at half scale, moved by 3.5 % of 2340 units in pixels.
INSTANTIATE_TEST_SUITE_P(Screens, MobileTopOffsetTest,
                         ::testing::Values(OffsetCase{1080, 1920, 0.f}, OffsetCase{1080, 2160, 0.f},
                                           OffsetCase{1080, 2340, 2340 * 0.035f},
                                           OffsetCase{540, 1170, 2340 * 0.035f * 0.5f}),
                         [](const auto& info) {
                             return std::to_string(info.param.screenW) + "x" +
                                    std::to_string(info.param.screenH);
                         });

// A case gives the height-to-width ratio where widening starts and the extra ratio worth one
// degree. For 1080 x 2340 with 1.5 and 0.1, (2.1667 - 1.5) / 0.1 = 6.67 rounds to 7, so 50 becomes
// 57.
struct FovCase {
    int screenW, screenH;
    float minScreenRatio, stepRatio, expectedFov;
};

class NarrowScreenFovTest : public testsupport::EngineTest, public ::testing::WithParamInterface<FovCase> {};

TEST_P(NarrowScreenFovTest, WidensByWholeDegreesPastTheRatio) {
    const FovCase& c = GetParam();
    Screen::setResolution(c.screenW, c.screenH);
    GameObject* go = GameObject::create("Camera");
    go->setActive(false);
    go->addComponent<Camera>()->setFieldOfView(50.f);
    auto* fov = go->addComponent<game::NarrowScreenCameraFOVController>();
    fov->minScreenRatio = c.minScreenRatio;
    fov->FOV1GradDRatio = c.stepRatio;
    go->setActive(true);
    EXPECT_FLOAT_EQ(fov->initFov, 50.f);
    EXPECT_FLOAT_EQ(go->getComponent<Camera>()->fieldOfView(), c.expectedFov);
}

// 1080 x 2340 is 3.33 steps past 2; half steps go to the even number (0.5 to 0, 1.5 to 2); a
// step of 0 is refused.
INSTANTIATE_TEST_SUITE_P(
    Screens, NarrowScreenFovTest,
    ::testing::Values(FovCase{1080, 1920, 2.f, 0.05f, 50.f}, FovCase{1080, 2340, 2.f, 0.05f, 53.f},
                      FovCase{1080, 2340, 1.5f, 0.1f, 57.f}, FovCase{1000, 2250, 2.f, 0.5f, 50.f},
                      FovCase{1000, 2750, 2.f, 0.5f, 52.f}, FovCase{1080, 2340, 2.f, 0.f, 50.f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The object is active from the start, so set-up runs while the component is added. It must cope
// with finding no Camera and leave the reference empty.
TEST_F(WidgetsTest, FovControllerWithoutACameraDoesNothing) {
    GameObject* go = GameObject::create("Empty");
    auto* fov = go->addComponent<game::NarrowScreenCameraFOVController>();
    EXPECT_FALSE(fov->camera);
}

}  // namespace
