/*
 * Checks where a sequence puts its items in time and how it plays them: eased as a whole, passed
 * in a single step, nested, and run backwards. Callbacks made by note() log their name and the
 * current frame into the fixture's events, so one comparison covers both order and timing. The
 * expected numbers rest on 60 frames per second, which makes 0.25 s 15 frames, and on the frames
 * already run in the test, so an added rt.frames() call shifts the expectations after it.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
namespace tw = engine::tween;
using tw::Ease;
using tw::Sequence;

namespace {

class SequenceTest : public testsupport::EngineTest {
protected:
    Transform* make(const char* name) { return GameObject::create(name)->transform(); }

    std::vector<std::string> events;
    // The frame is read when the callback runs, not when note() is called. The text is captured by
    // value because callers pass temporaries.
    std::function<void()> note(const std::string& what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }

    // A: 0-0.5, B joined: 0-0.25, an interval to 0.75, C: 0.75-1.25, D inserted: 0.1-0.3,
    // E inserted at 0.5 with a delay of 0.25: 0.75-0.95, callbacks at 0.6 and at the end (1.25).
    // Every tween moves its own object's x to 1.
    Sequence timeline() {
        auto item = [this](const char* name, float duration) {
            return tw::moveX(make(name), 1.f, duration).setEase(Ease::Linear).onComplete(note(name));
        };
        // append() and appendInterval() push the end on, join() shares the start of the item
        // before it, and insert() takes a time from the start. D and E end at 0.3 and 0.95, before
        // C does at 1.25, so they don't lengthen the sequence.
        return tw::sequence()
            .append(item("A", 0.5f))
            .join(item("B", 0.25f))
            .appendInterval(0.25f)
            .append(item("C", 0.5f))
            .insertCallback(0.6f, note("cb1"))
            .appendCallback(note("cb2"))
            .insert(0.1f, item("D", 0.2f))
            .insert(0.5f, item("E", 0.2f).setDelay(0.25f))
            .onComplete(note("sequence"));
    }
    void expectAllAtTheirEnds() {
        for (const char* name : {"A", "B", "C", "D", "E"})
            EXPECT_EQ(GameObject::find(name)->transform()->position().x, 1.f);
    }
};

double inOutSine(double x) {
    return -(std::cos(std::numbers::pi * x) - 1) / 2;
}
// The ease of a tween that sets none: half the time gives 0.5 * 1.5 = 0.75.
double outQuad(double x) {
    return x * (2 - x);
}
// Goes from 0 to 1 but passes 1 on the way: x = 0.5 gives 1 - 0.3377 + 0.4254, about 1.0877.
double outBack(double x) {
    return 1 + 2.70158 * std::pow(x - 1, 3) + 1.70158 * std::pow(x - 1, 2);
}

TEST_F(SequenceTest, FourTweensInsertedAtZeroFollowTheSequenceEaseOnTopOfTheirOwn) {
    Transform* c1 = make("C1");
    Transform* c2 = make("C2");
    const Quat r1 = math::euler(0.f, 30.f, 0.f), r2 = math::euler(10.f, 0.f, 0.f);
    c1->setLocalRotation(r1);
    c2->setLocalRotation(r2);
    c1->setLocalScale({1.f, 1.5f, 1.f});
    c2->setLocalScale({1.f, 0.f, 1.f});
    const float d = 0.5f;
    int completes = 0;
    Sequence flip = tw::sequence()
                        .insert(0.f, tw::localRotate(c1, {-180.f, 0.f, 0.f}, d, tw::RotateMode::LocalAxisAdd))
                        .insert(0.f, tw::localRotate(c2, {-180.f, 0.f, 0.f}, d, tw::RotateMode::LocalAxisAdd))
                        .insert(0.f, tw::scaleY(c1, 0.f, d).setEase(Ease::OutBack))
                        .insert(0.f, tw::scaleY(c2, 1.5f, d).setEase(Ease::OutBack))
                        .setEase(Ease::InOutSine)
                        .onComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(flip.duration(), d);
    // Stops at frame 29: frame 30 ends the sequence and is checked for exact values below.
    for (int k = 1; k < 30; ++k) {
        rt.frames(1);
        SCOPED_TRACE(k);
        // The sequence's ease bends the time its items see, then each item applies its own. At
        // frame 15, s is 0.5 and the turn is -180 * 0.75 = -135 degrees.
        double s = inOutSine(k / 60.0 / d);
        float turn = float(-180.0 * outQuad(s));
        EXPECT_LT(math::angle(c1->localRotation(), r1 * math::angleAxis(turn, math::kRight)), 1e-2f);
        EXPECT_LT(math::angle(c2->localRotation(), r2 * math::angleAxis(turn, math::kRight)), 1e-2f);
        // The overshoot takes c1 below zero: at frame 15 it is 1.5 - 1.5 * 1.0877, about -0.13,
        // while c2 stands at about 1.63.
        EXPECT_NEAR(c1->localScale().y, 1.5 - 1.5 * outBack(s), 1e-4);
        EXPECT_NEAR(c2->localScale().y, 1.5 * outBack(s), 1e-4);
    }
    rt.frames(1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(flip.isActive());
    EXPECT_EQ(c1->localScale().y, 0.f);
    EXPECT_EQ(c2->localScale().y, 1.5f);
    EXPECT_LT(math::angle(c1->localRotation(), r1 * math::angleAxis(-180.f, math::kRight)), 1e-3f);
}

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandWhereTheySay) {
    Sequence seq = timeline();
    EXPECT_FLOAT_EQ(seq.duration(), 1.25f);
    // Frame 44 is 0.733 s, past E's insert time of 0.5 but still inside its delay.
    rt.frames(44);
    EXPECT_EQ(GameObject::find("E")->transform()->position().x, 0.f);
    // Frame 51 is 0.85 s, half way through E's 0.75-0.95.
    rt.frames(7);
    EXPECT_NEAR(GameObject::find("E")->transform()->position().x, 0.5f, 1e-4f);
    // Runs to frame 80, five past the end, so a callback that ran twice would show up in the list.
    rt.frames(29);
    EXPECT_EQ(events, (std::vector<std::string>{"B@15", "D@18", "A@30", "cb1@36", "E@57", "C@75", "cb2@75",
                                                "sequence@75"}));
    expectAllAtTheirEnds();
}

TEST_F(SequenceTest, PassingEverythingAtOnceFinishesEachItemInTimeOrder) {
    const std::vector<std::string> inOrder = {"B", "D", "A", "cb1", "E", "C", "cb2", "sequence"};
    struct Case {
        const char* name;
        std::function<void(Sequence&)> pass;
        std::string frame;
        bool isSilent;
    };
    const Case cases[] = {
        {"one long frame",
         [this](Sequence&) {
             // One frame of 1/60 s times 100 is about 1.67 s, more than the whole 1.25 s. The
             // scale is put back so that the next cases run at normal speed.
             Time::setTimeScale(100.f);
             rt.frames(1);
             Time::setTimeScale(1.f);
         },
         "", false},
        {"complete", [](Sequence& s) { s.complete(); }, "", false},
        {"complete without callbacks", [](Sequence& s) { s.complete(false); }, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        int64_t frame = 0;
        Sequence seq = timeline();
        c.pass(seq);
        // Read after the pass, since the first case moves on by a frame and the other two don't.
        frame = Time::frameCount();
        std::vector<std::string> expected;
        if (!c.isSilent)
            for (const std::string& e : inOrder) expected.push_back(e + "@" + std::to_string(frame));
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(seq.isActive());
        expectAllAtTheirEnds();
        // The next case creates objects with the same names, and find() must not return the old
        // ones.
        for (const char* name : {"A", "B", "C", "D", "E"}) Object::destroyImmediate(GameObject::find(name));
    }
}

TEST_F(SequenceTest, NestedSequencesPlayAndYoyoBackThroughTheirItems) {
    Transform* t = make("T");
    Sequence inner = tw::sequence()
                         .append(tw::moveX(t, 1.f, 0.5f).setEase(Ease::Linear))
                         .append(tw::moveX(t, 2.f, 0.5f).setEase(Ease::Linear));
    int completes = 0;
    Sequence outer =
        tw::sequence().appendInterval(0.5f).append(inner).setLoops(2, tw::LoopType::Yoyo).onComplete([&] {
            ++completes;
        });
    // duration() covers one loop: 0.5 s of interval plus 1 s of inner. Both loops together take 3
    // s, or 180 frames.
    EXPECT_FLOAT_EQ(outer.duration(), 1.5f);
    rt.frames(45);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    // A started sequence takes no more items.
    tw::Tween late = tw::moveX(t, 9.f, 1.f);
    // The refused tween is killed by hand so that it can't pull x towards 9 during the checks
    // below.
    outer.append(late);
    late.kill();
    EXPECT_EQ(rt.log().count("has started"), 1);
    EXPECT_FLOAT_EQ(outer.duration(), 1.5f);
    rt.frames(45);
    EXPECT_NEAR(t->position().x, 2.f, 1e-4f);
    // Frame 135 is 0.75 s into the way back, so the outer stands at 1.5 - 0.75 = 0.75 s, where x
    // was 0.5 on the way out.
    rt.frames(45);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    rt.frames(45);
    EXPECT_EQ(t->position().x, 0.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(inner.isActive());

    // A sequence of callbacks alone runs them in its first frame.
    tw::sequence().appendCallback(note("only"));
    rt.frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"only@181"});
}

}  // namespace
