/*
 * Tests the windows that end a level: the win and fail windows, which must obey the same rules,
 * and the revive offer with its countdown. The shared tests follow one opening and closing with
 * its fade and callback. The revive tests replace the step that passes the loss on with a recorder
 * of times, so that a cancel can be counted and timed. Much of the checking is about which clock a
 * delay uses, so the time scale is changed to tell game time from real time.
 */
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/FailScreen.h"
#include "game/ui/ReviveScreen.h"
#include "game/ui/WinScreen.h"
#include "tests/game/ui/ScreensFixtures.h"

using namespace engine;
using screenstest::button;
using screenstest::panel;

namespace {

template <class Window>
class ResultWindowTest : public testsupport::EngineTest {
protected:
    // Builds the window inactive and then wakes it. On waking it registers itself as current and
    // hides, so the window returned here is not visible until a test activates it.
    Window* build() {
        screenstest::makeEventSystem();
        GameObject* canvas = uitest::makeCanvas("Canvas")->gameObject();
        GameObject* go = panel("Window", canvas);
        go->setActive(false);
        button("RestartBtn", go);
        go->addComponent<Window>();
        go->setActive(true);
        return go->template getComponent<Window>();
    }
};

using Windows = ::testing::Types<game::WinScreen, game::FailScreen>;
TYPED_TEST_SUITE(ResultWindowTest, Windows);

TYPED_TEST(ResultWindowTest, OpensOnceFadingInRealTimeAndClosesCallingBackOnce) {
    using W = TypeParam;
    EXPECT_FALSE(W::IsActive());
    // A call with no window built must leave nothing behind: the window built next still reports
    // that it is not active.
    W::Activate(true, nullptr);  // no window yet
    W* w = this->build();
    EXPECT_EQ(W::current.get(), w);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_FALSE(W::IsActive());

    int closed = 0, replaced = 0;
    // Game time is stopped, so a fade that ran on it would stay at alpha 0 for good.
    Time::setTimeScale(0.f);
    W::Activate(true, [&] { ++closed; });
    // The window is already open, so this call is ignored along with its callback, which is why
    // the second counter stays at 0.
    W::Activate(true, [&] { ++replaced; });
    EXPECT_TRUE(W::IsActive());
    EXPECT_TRUE(w->gameObject()->activeSelf());
    auto* group = w->gameObject()->template getComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    this->rt.seconds(0.15f);
    // Half of the fade is done after 0.15 s, so the whole takes about 0.3 s. One frame of 1/60 s
    // moves alpha by about 0.056, and the tolerance allows for that one frame.
    EXPECT_NEAR(group->alpha(), 0.5f, 0.06f);
    this->rt.seconds(0.2f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    W::Close(true);
    // A second close during the fade must neither restart it nor lead to a second callback.
    W::Close(true);
    this->rt.seconds(0.15f);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.06f);
    // The callback waits for the end of the fade-out, when the window is already hidden.
    EXPECT_EQ(closed, 0);
    this->rt.seconds(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(replaced, 0);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // Alpha is put back to 1 once the window is hidden, so it does not stay transparent.
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    // Open for the rest of the level: it does not open again.
    EXPECT_TRUE(W::IsActive());
    W::Activate(false, nullptr);
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TYPED_TEST(ResultWindowTest, ClosingWithoutFadeHidesBeforeTheCallback) {
    using W = TypeParam;
    W* w = this->build();
    W::Close(false);  // not open: nothing
    // Starts as true so that a callback that never runs fails the check as well.
    bool wasShownInCallback = true;
    W::Activate(false, [&] { wasShownInCallback = w->gameObject()->activeSelf(); });
    // The group that carries the alpha is absent when the window opens without a fade.
    EXPECT_FALSE(w->gameObject()->template getComponent<CanvasGroup>());
    W::Close(false);
    EXPECT_FALSE(wasShownInCallback);
    EXPECT_TRUE(w->isClosing);
}

// Records the loss going on instead of reaching the level flow.
class RecordingRevive : public Cloneable<RecordingRevive, game::ReviveScreen> {
public:
    // One entry for each cancel, in real time, so that both the number and the moment can be
    // checked.
    std::vector<float> cancelTimes;

protected:
    void onCancelRevive() override { cancelTimes.push_back(Time::unscaledTime()); }
};

class ReviveTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        screenstest::makeEventSystem();
        GameObject* canvas = uitest::makeCanvas("Canvas")->gameObject();
        GameObject* go = panel("Revive", canvas);
        go->setActive(false);
        bar = panel("Bar", go)->addComponent<Image>();
        bar->setRaycastTarget(false);
        revive = button("ExtraBlocksBtn_Revive", go, 200, 500);
        refuse = button("NoThanksBtn", go, 600, 500);
        screen = go->addComponent<RecordingRevive>();
        // The bar is assigned by hand, while the two buttons are found by the screen itself from
        // their object names.
        screen->progressBarObject = bar;
        go->setActive(true);
    }

    bool isShown() const { return screen->gameObject()->activeSelf(); }
    bool isRefuseShown() const { return refuse->gameObject()->activeSelf(); }

    RecordingRevive* screen = nullptr;
    Image* bar = nullptr;
    Button* revive = nullptr;
    Button* refuse = nullptr;
};

TEST_F(ReviveTest, FindsItsButtonsAndStartsHidden) {
    EXPECT_EQ(game::ReviveScreen::current.get(), screen);
    EXPECT_EQ(screen->button.get(), revive);
    EXPECT_EQ(screen->noThanksBtn.get(), refuse);
    EXPECT_FALSE(isShown());
    EXPECT_FALSE(isRefuseShown());
    EXPECT_FALSE(revive->enabled());
}

TEST_F(ReviveTest, CountsDownFiveSecondsOfGameTimeThenCancelsAFifthOfASecondAfterTheShrinkStarts) {
    // At double speed a delay in game time passes in half the real time, so a delay run on the
    // wrong clock misses its expected value. The 5 s countdown takes 2.5 s of real time here.
    Time::setTimeScale(2.f);
    game::ReviveScreen::Activate();
    ASSERT_TRUE(isShown());
    EXPECT_TRUE(revive->enabled());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(screen->transform()->localScale().x, 0.2f);

    // The grow-in (0.3 s of game time) comes first; the countdown waits for it.
    float countStart = -1.f, shrinkStart = -1.f, shrinkStartReal = -1.f, refuseShownReal = -1.f;
    const float start = Time::unscaledTime();
    // The limit is in real time: grow-in and countdown need about 0.15 + 2.5 = 2.65 s, so 5 s is
    // reached only if the screen hangs.
    while (shrinkStart < 0.f && Time::unscaledTime() - start < 5.f) {
        rt.frames(1);
        // The flag turns true when the grow-in ends and false when the shrink begins, so its two
        // changes mark both ends of the countdown.
        if (countStart < 0.f && screen->isFullShow) {
            countStart = Time::time();
            EXPECT_FLOAT_EQ(screen->transform()->localScale().x, 1.f);
        }
        if (countStart < 0.f) {
            EXPECT_FLOAT_EQ(screen->timerElapsedSec, 0.f);
        }
        if (refuseShownReal < 0.f && isRefuseShown()) refuseShownReal = Time::unscaledTime();
        if (countStart >= 0.f && !screen->isFullShow) {
            shrinkStart = Time::time();
            shrinkStartReal = Time::unscaledTime();
        }
    }
    ASSERT_GE(countStart, 0.f);
    ASSERT_GE(shrinkStart, 0.f);
    // Within a few frames of 1/30 s of game time (the frame that sees the end follows the last count).
    EXPECT_NEAR(shrinkStart - countStart, 5.f, 2.5f / 30.f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
    // The refuse button appears after 1 s of real time, not game time, with one and a half frames
    // allowed.
    EXPECT_NEAR(refuseShownReal - start, 1.f, 1.5f / 60.f);
    // The shrink has begun but the cancel comes 0.2 s of real time later, so nothing may be
    // recorded yet.
    EXPECT_TRUE(screen->cancelTimes.empty());

    rt.seconds(0.5f);
    ASSERT_EQ(screen->cancelTimes.size(), 1u);
    EXPECT_NEAR(screen->cancelTimes[0] - shrinkStartReal, 0.2f, 1.5f / 60.f);
    EXPECT_FALSE(isShown());
    // The scale is restored after hiding, so the shrunken size does not remain on the hidden
    // screen.
    EXPECT_EQ(screen->transform()->localScale(), Vec3(1.f));
    EXPECT_FALSE(screen->onTimerEndHandler);
}

TEST_F(ReviveTest, RefusingDisablesBothButtonsAndCancelsOnceAfterThePulse) {
    game::ReviveScreen::Activate();
    ASSERT_TRUE(rt.runUntil([&] { return isRefuseShown(); }, 2.f));
    rt.seconds(0.4f);
    const Vec2 reviveAt = screenstest::centerOf(revive);
    screenstest::tap(rt, refuse);
    EXPECT_TRUE(screen->isGoingToHide);
    EXPECT_FALSE(screen->isFullShow);
    EXPECT_FALSE(refuse->enabled());
    EXPECT_FALSE(revive->enabled());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
    rt.tap(reviveAt);
    // An accepted press on the revive button starts a tween on it, so the absence of one shows
    // that this tap was ignored.
    EXPECT_FALSE(tween::isTweening(revive->transform()));

    rt.seconds(1.f);
    EXPECT_EQ(screen->cancelTimes.size(), 1u);
    EXPECT_FALSE(isShown());
    EXPECT_EQ(refuse->transform()->localScale(), Vec3(1.f));
    // Longer than the full 5 s countdown, so a timer left running after the refusal would show up
    // as a second cancel.
    rt.seconds(6.f);
    EXPECT_EQ(screen->cancelTimes.size(), 1u);
}

TEST_F(ReviveTest, AnEarlyRevivePressKeepsTheRefuseButtonHiddenAndARefusedAdCancels) {
    game::ReviveScreen::Activate();
    rt.seconds(0.5f);
    // Pressed at 0.5 s, before the refuse button is due at 1 s. The press must stop it from
    // appearing later, which is checked after two more seconds.
    screenstest::tap(rt, revive);
    EXPECT_FALSE(revive->enabled());
    EXPECT_TRUE(tween::isTweening(revive->transform()));
    float pressed = Time::unscaledTime();
    // No ad can start: the pulse (0.34 s) asks, the refusal cancels 0.3 s later.
    ASSERT_TRUE(rt.runUntil([&] { return !screen->cancelTimes.empty(); }, 2.f));
    // Expected at 0.64 s after the press, with three frames, or 0.05 s, allowed for the two delays
    // that follow each other.
    EXPECT_NEAR(screen->cancelTimes[0] - pressed, 0.34f + 0.3f, 3.f / 60.f);
    rt.seconds(2.f);
    EXPECT_FALSE(isRefuseShown());
    EXPECT_FALSE(isShown());
    EXPECT_EQ(screen->cancelTimes.size(), 1u);
}

TEST_F(ReviveTest, ANewShowDropsThePendingCancelAndRestartsTheCountdown) {
    // Shortened so that the countdown ends within the 2 s wait below.
    screen->reviveTimeout = 1.f;
    screen->timeSecShowBar = 1.f;
    game::ReviveScreen::Activate();
    ASSERT_TRUE(rt.runUntil([&] { return screen->isFullShow; }, 1.f));
    ASSERT_TRUE(rt.runUntil([&] { return !screen->isFullShow; }, 2.f));
    rt.frames(2);  // shrinking, the cancel still pending
    // Two frames are about 0.03 s into the 0.2 s before the cancel, so the old cancel is still due
    // when the screen is shown again. The new show must start over from the small scale.
    game::ReviveScreen::Activate();
    EXPECT_TRUE(isShown());
    EXPECT_FALSE(screen->isFullShow);
    EXPECT_FLOAT_EQ(screen->transform()->localScale().x, 0.2f);
    // Half a second is past the old cancel's moment and past the 0.3 s grow-in, but short of the
    // end of the new 1 s countdown.
    rt.seconds(0.5f);
    EXPECT_TRUE(screen->cancelTimes.empty());
    EXPECT_TRUE(screen->isFullShow);
    EXPECT_NEAR(screen->transform()->localScale().x, 1.f, 1e-4f);

    game::ReviveScreen::Deactivate();
    rt.seconds(0.3f);
    EXPECT_FALSE(isShown());
    // Deactivating only hides the screen. It must not count as a refusal, even after the time a
    // cancel would take.
    EXPECT_TRUE(screen->cancelTimes.empty());
}

}  // namespace
