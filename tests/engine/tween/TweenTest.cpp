/*
 * Checks single tweens through the public functions of the tween engine: values, eases, loops,
 * delays, ids, callbacks and the lifetime of handles. A test usually builds objects with make(),
 * starts tweens, steps the runtime with rt.frames() and compares the state with numbers worked out
 * by hand. A frame lasts 1/60 s, so 0.5 s is 30 frames, and end values are often compared exactly,
 * because a finished tween must land on them without rounding error. Several tests rely on tweens
 * being updated in the order they were made, and on callbacks being free to change other tweens.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenModule.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
namespace tw = engine::tween;
using tw::Ease;
using tw::LoopType;
using tw::Tween;

namespace {

// An empty component that gives delayed calls and value tweens an owner which can be destroyed.
class Owner : public Cloneable<Owner> {};

class TweenTest : public testsupport::EngineTest {
protected:
    // The position is local, so under a parent it is not the world position.
    Transform* make(const char* name = "T", Vec3 position = Vec3(0.f), Transform* parent = nullptr) {
        GameObject* go = GameObject::create(name, parent);
        go->transform()->setLocalPosition(position);
        return go->transform();
    }
};

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TweenTest, MoveEndsExactlyOnItsEndValueAndRunsEachCallbackAsItShould) {
    // Values for which start + (end - start) misses end in float: the end must be exact anyway.
    const Vec3 begin{2.9f, -0.3f, 2.9f};
    Transform* t = make("T", begin);
    const Vec3 end{0.7f, 0.9f, -2.2f};
    int updates = 0, completes = 0, kills = 0;
    Tween tween =
        tw::move(t, end, 0.5f).onUpdate([&] { ++updates; }).onComplete([&] { ++completes; }).onKill([&] {
            ++kills;
        });
    rt.frames(15);
    // The default ease is out-quad: half the time covers three quarters of the way.
    expectVec(t->position(), begin + (end - begin) * 0.75f);
    // Frame 29 is the last one before the end, so the tween must still be active and short of its
    // end value.
    rt.frames(14);
    EXPECT_TRUE(tween.isActive());
    EXPECT_NE(t->position(), end);
    rt.frames(1);
    EXPECT_EQ(t->position(), end);
    // The frame that completes the tween also runs the update callback, which makes 30 and not 29.
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.isActive());
    rt.frames(5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 30);
}

TEST_F(TweenTest, TransformShortcutsWriteTheirOwnChannelAndEndExactly) {
    // Under a moved, turned and scaled parent, so world and local values differ.
    Transform* parent = make("Parent", {10.f, 0.f, 0.f});
    parent->setLocalRotation(math::euler(0.f, 90.f, 0.f));
    parent->setLocalScale(Vec3(2.f));
    // start makes the tween on a fresh child at local (1, 2, 3), and check looks at the channel it
    // should have written, and in some cases at the components it must leave alone.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        std::function<void(Transform*)> check;
    };
    const Quat turned = math::euler(30.f, 60.f, 10.f);
    const Case cases[] = {
        {"move",
         [](Transform* t) {
             return tw::move(t, {1.f, 2.f, 3.f}, 0.2f);
         },
         [](Transform* t) {
             expectVec(t->position(), {1.f, 2.f, 3.f}, 1e-4f);
         }},
        {"moveY", [](Transform* t) { return tw::moveY(t, 5.f, 0.2f); },
         [](Transform* t) {
             // The parent's scale of 2 and quarter turn put local (1, 2, 3) at world (16, 4, -2).
             // moveY may change only the 4, so x and z must come out as before.
             expectVec(t->position(), {10.f + 2.f * 3.f, 5.f, -2.f * 1.f}, 1e-4f);
         }},
        {"localMove",
         [](Transform* t) {
             return tw::localMove(t, {4.f, 5.f, 6.f}, 0.2f);
         },
         [](Transform* t) { EXPECT_EQ(t->localPosition(), Vec3(4.f, 5.f, 6.f)); }},
        {"localMoveZ", [](Transform* t) { return tw::localMoveZ(t, -7.f, 0.2f); },
         [](Transform* t) { EXPECT_EQ(t->localPosition(), Vec3(1.f, 2.f, -7.f)); }},
        {"scale",
         [](Transform* t) {
             return tw::scale(t, {2.f, 3.f, 4.f}, 0.2f);
         },
         [](Transform* t) { EXPECT_EQ(t->localScale(), Vec3(2.f, 3.f, 4.f)); }},
        {"scaleX", [](Transform* t) { return tw::scaleX(t, 0.25f, 0.2f); },
         [](Transform* t) { EXPECT_EQ(t->localScale(), Vec3(0.25f, 1.f, 1.f)); }},
        {"localRotate",
         [](Transform* t) {
             return tw::localRotate(t, {30.f, 60.f, 10.f}, 0.2f);
         },
         [=](Transform* t) { EXPECT_LT(math::angle(t->localRotation(), turned), 1e-3f); }},
        {"rotate",
         [](Transform* t) {
             return tw::rotate(t, {30.f, 60.f, 10.f}, 0.2f);
         },
         [=](Transform* t) { EXPECT_LT(math::angle(t->rotation(), turned), 1e-3f); }},
        {"rotateQuaternion", [=](Transform* t) { return tw::rotateQuaternion(t, turned, 0.2f); },
         [=](Transform* t) { EXPECT_LT(math::angle(t->rotation(), turned), 1e-3f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = make(c.name, {1.f, 2.f, 3.f}, parent);
        Tween tween = c.start(t);
        // True as soon as the tween is made, before a frame has run.
        EXPECT_TRUE(tw::isTweening(t));
        rt.frames(12);
        EXPECT_FALSE(tween.isActive());
        c.check(t);
    }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    Transform* t = make();
    tw::moveY(t, 5.f, 0.5f).setRelative().setDelay(0.5f).setEase(Ease::Linear);
    rt.frames(10);
    // Moved during the delay, at frame 10 of 30. A start value read at creation would be 0 and the
    // tween would end at 5; read when the delay ends it is 100, so the relative end is 105.
    t->setPosition({0.f, 100.f, 0.f});
    rt.frames(20);
    EXPECT_EQ(t->position().y, 100.f);
    rt.frames(15);
    // 15 of the 30 moving frames are done: 100 + 5 * 0.5.
    EXPECT_NEAR(t->position().y, 102.5f, 1e-4f);
    rt.frames(15);
    EXPECT_EQ(t->position().y, 105.f);
}

TEST_F(TweenTest, FromStartsAtOnceAndTweensToTheRightEnd) {
    Transform* t = make("T", {0.f, 3.f, 0.f});
    t->setLocalScale({2.f, 3.f, 4.f});
    // from(): the given value becomes the start, the current one the end.
    tw::scale(t, Vec3(0.0001f), 0.25f).from();
    EXPECT_EQ(t->localScale(), Vec3(0.0001f));
    // from(value): starts there and goes to the given end.
    tw::moveY(t, 8.f, 0.25f).from(-1.f);
    EXPECT_EQ(t->position().y, -1.f);
    // A relative from counts from the current value.
    Transform* u = make("U", {5.f, 0.f, 0.f});
    // Only the start is relative: 5 - 2 = 3, while the end stays at the given 9.
    tw::moveX(u, 9.f, 0.25f).from(-2.f, /*isRelative=*/true);
    EXPECT_EQ(u->position().x, 3.f);
    rt.frames(15);
    EXPECT_EQ(t->localScale(), Vec3(2.f, 3.f, 4.f));
    EXPECT_EQ(t->position().y, 8.f);
    EXPECT_EQ(u->position().x, 9.f);
}

TEST_F(TweenTest, AnAnimationCurveCanServeAsTheEase) {
    // Each key holds time, value, incoming slope and outgoing slope, and the curve between two
    // keys is a cubic that follows those slopes.
    tw::AnimationCurve coin{{0.f, 0.f, 0.f, 1.f}, {0.5f, 0.5f, 0.53f, 0.53f}, {1.f, 1.f, 1.f, 0.f}};
    float value = -1.f;
    // With no target, the lambda is the only place the value goes, so the test reads it from
    // there.
    tw::value(nullptr, 0.f, 10.f, 1.f, [&](float v) { value = v; }).setEase(coin);
    rt.frames(15);
    // Half way between the first two keys: 0.25 from the values, plus 0.125 * 0.5 * (1 - 0.53) =
    // 0.029375 from the slopes. The sum 0.279375 times 10 gives 2.79375.
    EXPECT_NEAR(value, 2.79375f, 1e-4f);
    rt.frames(15);
    EXPECT_NEAR(value, 5.f, 1e-4f);
    rt.frames(30);
    EXPECT_EQ(value, 10.f);
}

TEST_F(TweenTest, PunchSwingsAndEndsExactlyOnTheStartValue) {
    // lowest is the scale at the first swing back: 1 - 0.4 * 0.8 * elasticity. With 0.5 that is 1
    // - 0.16, and with 0 the scale never drops below its start.
    struct Case {
        float elasticity;
        float lowest;
    };
    // 1 s at 5 swings per second: +0.4 at 0.1 s, then back by 4/5 of that at 0.3 s (times elasticity).
    for (Case c : {Case{1.f, 1.f - 0.32f}, Case{0.f, 1.f}, Case{0.5f, 1.f - 0.16f}}) {
        SCOPED_TRACE(c.elasticity);
        Transform* t = make();
        tw::punchScale(t, Vec3(0.4f), 1.f, 5, c.elasticity).setEase(Ease::Linear);
        float highest = 0.f, lowest = 10.f;
        // The peaks fall on whole frames, 6 and 18, so sampling once a frame catches them. The
        // loop stops at 59 because frame 60 has to give the exact start value.
        for (int i = 0; i < 59; ++i) {
            rt.frames(1);
            highest = std::max(highest, t->localScale().y);
            lowest = std::min(lowest, t->localScale().y);
        }
        EXPECT_NEAR(highest, 1.4f, 1e-5f);
        EXPECT_NEAR(lowest, c.lowest, 1e-5f);
        rt.frames(1);
        EXPECT_EQ(t->localScale(), Vec3(1.f));
    }
    Transform* t = make("P", {1.f, 2.f, 3.f});
    Tween p = tw::punchPosition(t, {0.f, 2.f, 0.f}, 0.5f);
    rt.frames(4);
    // Completing at frame 4, in mid-swing, must also lead back to the start, since a punch has no
    // other end value.
    p.complete();
    EXPECT_EQ(t->localPosition(), Vec3(1.f, 2.f, 3.f));
}

TEST_F(TweenTest, JumpTopsOutPowerAboveTheStraightPathAndLands) {
    Transform* t = make();
    tw::jump(t, {6.f, 4.f, 0.f}, 2.f, 1, 1.f).setEase(Ease::Linear);
    rt.frames(30);
    // Half way along, the straight path is at (3, 2) and the jump adds its full power of 2 on top.
    expectVec(t->position(), {3.f, 2.f + 2.f, 0.f}, 1e-4f);
    rt.frames(30);
    EXPECT_EQ(t->position(), Vec3(6.f, 4.f, 0.f));

    Transform* u = make("U");
    tw::jump(u, {6.f, 0.f, 0.f}, 1.5f, 2, 1.f).setEase(Ease::Linear);
    // Two jumps in 1 s take 30 frames each: the first tops out at frame 15 with x at 1.5, and
    // touches down at frame 30 with x at 3.
    rt.frames(15);
    expectVec(u->position(), {1.5f, 1.5f, 0.f}, 1e-4f);
    rt.frames(15);
    expectVec(u->position(), {3.f, 0.f, 0.f}, 1e-4f);
}

TEST_F(TweenTest, LoopTypesRepeatAsTheySay) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        // The frame numbers are steps from the check before, not totals: {30, 15, 15} looks at
        // frames 30, 45 and 60.
        std::vector<std::pair<int, float>> framesAndX;
        bool isEnded;
        int steps;
    };
    // 0 -> 1 over 30 frames, linear.
    const Case cases[] = {
        {"yoyo twice goes there and back", 2, LoopType::Yoyo, {{30, 1.f}, {15, 0.5f}, {15, 0.f}}, true, 2},
        {"restart", 2, LoopType::Restart, {{15, 0.5f}, {30, 0.5f}, {15, 1.f}}, true, 2},
        {"incremental", 3, LoopType::Incremental, {{45, 1.5f}, {45, 3.f}}, true, 3},
        {"yoyo for ever", -1, LoopType::Yoyo, {{75, 0.5f}, {30, 0.5f}, {15, 0.f}}, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = make(c.name);
        int steps = 0, completes = 0;
        Tween tween = tw::moveX(t, 1.f, 0.5f)
                          .setEase(Ease::Linear)
                          .setLoops(c.loops, c.type)
                          .onStepComplete([&] { ++steps; })
                          .onComplete([&] { ++completes; });
        for (auto [frames, x] : c.framesAndX) {
            rt.frames(frames);
            EXPECT_NEAR(t->position().x, x, 1e-4f) << "after " << frames;
        }
        EXPECT_EQ(tween.isActive(), !c.isEnded);
        // onComplete runs once after the last loop, while onStepComplete runs at the end of each
        // loop, the last one included.
        EXPECT_EQ(completes, c.isEnded ? 1 : 0);
        EXPECT_EQ(steps, c.steps);
        if (c.isEnded) {
            EXPECT_EQ(t->position().x, c.framesAndX.back().second);
        }
        // The endless tween would go on otherwise; for the ended ones this does nothing.
        tween.kill();
    }
}

TEST_F(TweenTest, RotateModesTakeTheirOwnWay) {
    // Half way through a linear second.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        // The half-way rotation tells the modes apart: 350 and -10 degrees about y are the same
        // end rotation, but the way there passes 175 or -5.
        Quat half;
        Quat end;
    };
    const Quat base = math::euler(0.f, 90.f, 0.f);
    const Case cases[] = {
        {"fast takes the short way round",
         [](Transform* t) {
             return tw::localRotate(t, {0.f, 350.f, 0.f}, 1.f);
         },
         math::euler(0.f, -5.f, 0.f), math::euler(0.f, -10.f, 0.f)},
        {"beyond 360 follows the angles",
         [](Transform* t) {
             return tw::localRotate(t, {0.f, 350.f, 0.f}, 1.f, tw::RotateMode::FastBeyond360);
         },
         math::euler(0.f, 175.f, 0.f), math::euler(0.f, 350.f, 0.f)},
        {"local axis add turns about the own x axis",
         [=](Transform* t) {
             // Set before the tween is made, so that it turns from base. The expected rotations
             // multiply the turn on the right of base, which makes it a turn about the object's
             // own x axis.
             t->setLocalRotation(base);
             return tw::localRotate(t, {-180.f, 0.f, 0.f}, 1.f, tw::RotateMode::LocalAxisAdd);
         },
         base * math::angleAxis(-90.f, math::kRight), base * math::angleAxis(-180.f, math::kRight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = make(c.name);
        c.start(t).setEase(Ease::Linear);
        rt.frames(30);
        EXPECT_LT(math::angle(t->localRotation(), c.half), 1e-3f);
        rt.frames(30);
        EXPECT_LT(math::angle(t->localRotation(), c.end), 1e-3f);
    }
}

TEST_F(TweenTest, KillAndCompleteByIdRunTheCallbacksTheySay) {
    // completes and kills are totals over the two tweens with id A, so 2 means once for each.
    struct Case {
        const char* name;
        std::function<int()> op;
        int completes;
        int kills;
        bool isAtEnd;
    };
    // A completed tween also runs onKill, as it is removed after its end. Without callbacks both
    // are left out, yet the tweens still jump to their end values.
    const Case cases[] = {
        {"kill", [] { return tw::killById("A"); }, 0, 2, false},
        {"kill completing", [] { return tw::killById("A", true); }, 2, 2, true},
        {"complete", [] { return tw::completeById("A"); }, 2, 2, true},
        {"complete without callbacks", [] { return tw::completeById("A", false); }, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int completes = 0, kills = 0, otherCompletes = 0;
        Transform* a1 = make("A1");
        Transform* a2 = make("A2");
        Transform* b = make("B");
        for (Transform* t : {a1, a2})
            tw::moveX(t, 10.f, 1.f).setId("A").onComplete([&] { ++completes; }).onKill([&] { ++kills; });
        Tween other = tw::moveX(b, 10.f, 1.f).setId("B").onComplete([&] { ++otherCompletes; });
        rt.frames(10);
        // The operations return how many tweens they reached; the one with id B must not be among
        // them.
        EXPECT_EQ(c.op(), 2);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, c.kills);
        EXPECT_EQ(a1->position().x == 10.f, c.isAtEnd);
        EXPECT_EQ(a2->position().x == 10.f, c.isAtEnd);
        EXPECT_FALSE(tw::isTweening("A"));
        EXPECT_TRUE(other.isActive());
        // Nothing runs twice.
        rt.frames(60);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, c.kills);
        EXPECT_EQ(otherCompletes, 1);
    }
}

TEST_F(TweenTest, CompletingADelayedCallCallsItKillingDoesNot) {
    int calls = 0, extras = 0;
    // The delayed function is the content of the tween, not one of its callbacks, so completing
    // without callbacks still calls it and leaves out only onComplete.
    tw::delayedCall(nullptr, 5.f, [&] { ++calls; }).setId("D").onComplete([&] { ++extras; });
    // Adds 10 rather than 1, so a call from the killed one would be told apart in the total.
    tw::delayedCall(nullptr, 5.f, [&] { calls += 10; }).setId("K");
    EXPECT_EQ(tw::completeById("D", /*withCallbacks=*/false), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(extras, 0);
    EXPECT_EQ(tw::killById("K"), 1);
    // Runs past the 5 s of both calls, to see that neither comes later.
    rt.seconds(6.f);
    EXPECT_EQ(calls, 1);

    int once = 0;
    Tween single = tw::moveX(make(), 1.f, 1.f).onComplete([&] { ++once; });
    single.complete();
    // The first complete() ends the tween, so the second one and kill(true) find nothing left to
    // complete.
    single.complete();
    single.kill(true);
    EXPECT_EQ(once, 1);
}

TEST_F(TweenTest, IsTweeningFollowsAMoveUntilItEnds) {
    Transform* card = make("Card");
    Transform* other = make("Other");
    EXPECT_FALSE(tw::isTweening(card));
    tw::moveZ(card, 4.f, 0.5f).setDelay(0.25f);
    EXPECT_TRUE(tw::isTweening(card));
    EXPECT_FALSE(tw::isTweening(other));
    // Frame 10 is still inside the 15 frames of delay, and a waiting tween counts as tweening. The
    // 35 frames after it reach the end at frame 45.
    rt.frames(10);
    EXPECT_TRUE(tw::isTweening(card));
    rt.frames(35);
    EXPECT_FALSE(tw::isTweening(card));

    // Inside a sequence the item's target counts, and killTarget takes the whole sequence.
    tw::Sequence seq = tw::sequence().append(tw::moveX(other, 1.f, 1.f)).append(tw::moveX(card, 1.f, 1.f));
    EXPECT_TRUE(tw::isTweening(card));
    // Returns 1 because the sequence counts as one animation, even though card belongs to its
    // second item, which has not begun.
    EXPECT_EQ(tw::killTarget(card), 1);
    EXPECT_FALSE(seq.isActive());
    EXPECT_FALSE(tw::isTweening(other));
}

TEST_F(TweenTest, ADestroyedTargetOrOwnerEndsItsAnimationsWithoutCallbacks) {
    int calls = 0;
    // Shared by the callbacks below, so a single zero at the end shows that none of them ran.
    auto count = [&] { ++calls; };
    Transform* moved = make("Moved");
    Owner* owner = GameObject::create("Owner")->addComponent<Owner>();
    Transform* item = make("Item");
    Owner* valueOwner = GameObject::create("ValueOwner")->addComponent<Owner>();
    float lastValue = -1.f;

    Tween move = tw::moveX(moved, 5.f, 1.f).onComplete(count).onKill(count);
    Tween call = tw::delayedCall(owner, 0.5f, count);
    // Only the second item's target is destroyed, and the first one's stays alive, yet the whole
    // sequence has to end.
    tw::Sequence seq = tw::sequence()
                           .append(tw::moveX(make("Free"), 1.f, 0.5f))
                           .append(tw::moveX(item, 1.f, 0.5f))
                           .onComplete(count)
                           .onKill(count);
    Tween value = tw::value(valueOwner, 0.f, 1.f, 1.f, [&](float v) { lastValue = v; }).onKill(count);
    rt.frames(10);

    // At frame 10 nothing has finished yet: the delayed call is due at frame 30. Both ways of
    // destroying are used, at once and deferred.
    Object::destroy(moved->gameObject());
    Object::destroy(owner->gameObject());
    Object::destroy(item->gameObject());
    Object::destroyImmediate(valueOwner->gameObject());
    // Taken after the owner is gone, so a later change would mean that the setter still ran.
    float valueBefore = lastValue;
    rt.frames(60);

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lastValue, valueBefore);
    for (bool isActive : {move.isActive(), call.isActive(), seq.isActive(), value.isActive()})
        EXPECT_FALSE(isActive);
    // Operations on the dead ones find nothing to run either.
    EXPECT_EQ(tw::completeAll(), 0);
}

TEST_F(TweenTest, ACallbackThatDestroysAnotherTargetStopsThatTweenAtOnce) {
    Transform* a = make("A");
    Transform* b = make("B");
    int bCallbacks = 0;
    // Both tweens would end in frame 6. The one on a is updated first, so b is gone before its own
    // tween gets its turn in that same frame.
    tw::moveX(a, 1.f, 0.1f).onComplete([&] { Object::destroyImmediate(b->gameObject()); });
    tw::moveX(b, 1.f, 0.1f).onComplete([&] { ++bCallbacks; }).onKill([&] { ++bCallbacks; });
    rt.frames(10);
    EXPECT_EQ(bCallbacks, 0);
    EXPECT_EQ(tw::TweenModule::existing()->tweenCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    Transform* scaled = make("Scaled");
    Transform* unscaled = make("Unscaled");
    int realCalls = 0, gameCalls = 0;
    tw::moveX(scaled, 1.f, 0.5f).setEase(Ease::Linear);
    tw::moveX(unscaled, 1.f, 0.5f).setEase(Ease::Linear).setIgnoreTimeScale();
    // A delayed call ignores the time scale unless told otherwise, whereas moveX follows it unless
    // setIgnoreTimeScale() is called.
    tw::delayedCall(nullptr, 0.5f, [&] { ++realCalls; });
    tw::delayedCall(
        nullptr, 0.5f, [&] { ++gameCalls; }, /*ignoreTimeScale=*/false);
    Time::setTimeScale(0.f);
    // One frame short of 0.5 s, to pin the call to frame 30 exactly.
    rt.frames(29);
    EXPECT_EQ(realCalls, 0);
    rt.frames(1);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(scaled->position().x, 0.f);
    EXPECT_EQ(unscaled->position().x, 1.f);
    Time::setTimeScale(1.f);
    // The frozen tween has lost no time: its 30 frames start counting here, so 15 of them bring it
    // half way.
    rt.frames(15);
    EXPECT_NEAR(scaled->position().x, 0.5f, 1e-4f);
    rt.frames(15);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, KeptHandlesIgnoreCallsOnceTheirTweenIsGone) {
    Transform* t = make();
    Tween first = tw::moveX(t, 1.f, 1.f);
    first.complete();
    EXPECT_FALSE(first.isActive());
    // The freed slot is reused; the old handle must not reach the new tween.
    int completes = 0;
    Tween second = tw::moveX(t, 5.f, 1.f).onComplete([&] { ++completes; });
    // Makes sure the slot really is shared; without that, the calls below would prove nothing
    // about old handles.
    EXPECT_EQ(first.handleId().slot, second.handleId().slot);
    first.kill();
    first.complete();
    // Had these calls reached the second tween, its delay of 9 s would keep it from ending within
    // the 60 frames below.
    first.setDelay(9.f).setEase(Ease::InBack).restart();
    EXPECT_TRUE(second.isActive());
    rt.frames(60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->position().x, 5.f);

    // A handle that never had a tween takes the same calls and ignores them.
    Tween none;
    none.setEase(Ease::Linear).complete();
    EXPECT_FALSE(none.isActive());
    EXPECT_FALSE(none.isPlaying());

    // A new runtime starts clean; handles from the old one stay inactive.
    Tween running = tw::moveX(make("Running"), 1.f, 10.f).setId("R");
    rt.restartProcess();
    EXPECT_FALSE(running.isActive());
    EXPECT_FALSE(tw::isTweening("R"));
    EXPECT_EQ(tw::killAll(), 0);
    // Making a tween in the new runtime must not bring the old handle back to life.
    Tween fresh = tw::moveX(make("Fresh"), 1.f, 10.f);
    EXPECT_TRUE(fresh.isActive());
    EXPECT_FALSE(running.isActive());
}

TEST_F(TweenTest, CapacityPreallocatesAndWarnsOnceWhenExceeded) {
    // Room for two tweens and one sequence. The two moves and the first sequence fill it exactly,
    // so they must not warn.
    tw::setCapacity(2, 1);
    // Leaves only messages logged from here on to be counted.
    rt.log().clear();
    Transform* t = make();
    tw::moveX(t, 1.f, 1.f);
    tw::moveY(t, 1.f, 1.f);
    tw::sequence();
    EXPECT_EQ(rt.log().count("capacity"), 0);
    for (int i = 0; i < 5; ++i) tw::moveZ(t, 1.f, 1.f);
    tw::sequence();
    EXPECT_EQ(rt.log().count("capacity"), 1);
    // Two tweens within the capacity and five beyond it: going over costs a warning, not a tween.
    // The two sequences are not part of this count.
    EXPECT_EQ(tw::TweenModule::existing()->tweenCount(), 7);
    rt.frames(61);
    EXPECT_EQ(tw::TweenModule::existing()->tweenCount(), 0);
}

TEST_F(TweenTest, RestartTargetGoesBackToTheStartAndWaitsTheDelayAgain) {
    Transform* hint = make("Hint");
    Transform* child = make("Child", Vec3(0.f), hint);
    tw::localMoveY(child, 1.f, 0.5f).setEase(Ease::Linear).setDelay(0.2f).setLoops(-1, LoopType::Yoyo);
    // 12 frames of delay and 15 of the 30 moving frames.
    rt.frames(27);
    EXPECT_NEAR(child->localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(tw::restartTarget(child), 1);
    // The value goes back at once, without waiting for the next frame.
    EXPECT_EQ(child->localPosition().y, 0.f);
    // The delay is waited again in full, so the child has not moved after these 12 frames.
    rt.frames(12);
    EXPECT_NEAR(child->localPosition().y, 0.f, 1e-5f);
    rt.frames(15);
    EXPECT_NEAR(child->localPosition().y, 0.5f, 1e-4f);
}

// Makes its tweens inside update() and logs in lateUpdate(), so the order of the entries shows
// where in a frame the tweens run. The value climbs by 1/60 a frame and is logged as a whole
// number of steps.
class Starter : public Cloneable<Starter> {
public:
    std::vector<std::string> events;
    float value = 0.f;

protected:
    void update() override {
        if (Time::frameCount() == 1) {
            tw::delayedCall(this, 1.f,
                            [this] { events.push_back("call@" + std::to_string(Time::frameCount())); });
            tw::value(this, 0.f, 1.f, 1.f, [this](float v) { value = v; }).setEase(Ease::Linear);
        }
    }
    void lateUpdate() override {
        events.push_back("late@" + std::to_string(Time::frameCount()) + "=" +
                         std::to_string(int(value * 60.f + 0.5f)));
    }
};

TEST_F(TweenTest, TweensRunAfterUpdateAndThoseMadeInAFrameStartInTheNext) {
    Starter* s = GameObject::create("S")->addComponent<Starter>();
    rt.frames(61);
    // Stops the test here if the list is too short for the indexes below.
    ASSERT_GE(s->events.size(), 3u);
    // Made in frame 1's update: untouched in frame 1, one step by frame 2's lateUpdate.
    EXPECT_EQ(s->events[0], "late@1=0");
    EXPECT_EQ(s->events[1], "late@2=1");
    // The first step comes in frame 2, so 1 s of 60 steps ends in frame 61. The call is logged
    // before that frame's lateUpdate entry.
    EXPECT_EQ(s->events[s->events.size() - 2], "call@61");
    EXPECT_EQ(s->events.back(), "late@61=60");
}

TEST_F(TweenTest, CallbacksMayKillCompleteAndCreateTweensWhileTheyRun) {
    Transform* t = make();
    int kills = 0, completes = 0, laterUpdates = 0;
    // Declared before the tween is made, because the callback captures the handle by reference and
    // uses it later, once it has been assigned.
    Tween self;
    self = tw::moveX(t, 1.f, 1.f)
               .onUpdate([&] {
                   if (Time::frameCount() == 3) self.kill();
               })
               .onKill([&] { ++kills; });
    Tween victim;
    Tween completer;
    bool isDone = false;
    // Completing runs the update callback once more, in the same frame.
    completer = tw::moveZ(t, 1.f, 1.f).onUpdate([&] {
        if (Time::frameCount() == 2 && !isDone) {
            // Has to be set before complete(), which runs this same callback again in frame 2.
            // Otherwise the body would be entered a second time.
            isDone = true;
            completer.complete();
            victim.kill();
            // Shares x with the self tween, which is killed in frame 3. This one goes on alone
            // after that, so x ends at -1.
            tw::moveX(t, -1.f, 0.25f).onComplete([&] { ++completes; });
        }
    });
    completer.onComplete([&] { ++completes; });
    // Updated after the completer, so the kill in frame 2 comes before its update there.
    victim = tw::moveY(t, 1.f, 1.f).onUpdate([&] { ++laterUpdates; });
    rt.frames(30);
    EXPECT_EQ(kills, 1);
    // Only frame 1 counts, as the victim is killed in frame 2 before its turn.
    EXPECT_EQ(laterUpdates, 1);
    // One from the completer and one from the tween made inside its update callback.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(t->position().x, -1.f);
    EXPECT_EQ(t->position().z, 1.f);
}

}  // namespace
