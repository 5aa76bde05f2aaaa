/*
 * Checks in which order and in which frame the engine calls behaviour hooks, coroutines and fixed
 * steps. Small behaviours append text such as r:update@2 to one global list, tests advance the
 * engine by whole frames of 1/60 s, and the list is then compared with the expected sequence or
 * searched. The fixture empties the list before each test, and some tests empty it again after
 * warm-up frames. Hooks caused by switching objects on or off are recorded at once, without
 * waiting for a frame.
 */
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

std::vector<std::string> events;

// Writes down each hook it gets. The two callbacks run after their hook is noted, so what they
// trigger lands later in the list. The tag is read when a hook fires: on an active object awake
// and enable are noted inside addComponent, still as r, before a test can set another tag.
class Recorder : public Cloneable<Recorder> {
public:
    std::string tag = "r";
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onEnabled;

    void note(const std::string& what) {
        events.push_back(tag + ":" + what + "@" + std::to_string(Time::frameCount()));
    }

protected:
    void awake() override { note("awake"); }
    void onEnable() override {
        note("enable");
        if (onEnabled) onEnabled(*this);
    }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

class Waiter : public Cloneable<Waiter> {
public:
    // Each co_await gives control back to the scheduler, and the text after it shows in which
    // frame and where in that frame it resumed.
    Coroutine waitFrame() {
        events.push_back("co:begin@" + std::to_string(Time::frameCount()));
        co_await nextFrame();
        events.push_back("co:next@" + std::to_string(Time::frameCount()));
        co_await endOfFrame();
        events.push_back("co:eof@" + std::to_string(Time::frameCount()));
        co_await waitForSeconds(0.1f);
        events.push_back("co:seconds@" + std::to_string(Time::frameCount()));
    }

protected:
    // Runs the coroutine up to its first co_await at once, so co:begin is noted in the start step,
    // before any update.
    void start() override { startCoroutine(waitFrame()); }
    void update() override { events.push_back("w:update@" + std::to_string(Time::frameCount())); }
    void lateUpdate() override { events.push_back("w:late@" + std::to_string(Time::frameCount())); }
};

class FrameOrderTest : public testsupport::EngineTest {
protected:
    void SetUp() override { events.clear(); }
    int indexOf(const std::string& e) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == e) return int(i);
        return -1;
    }
};

TEST_F(FrameOrderTest, HooksRunInFrameOrderAndStartPrecedesFirstUpdate) {
    GameObject::create("A")->addComponent<Recorder>();
    // Created outside a frame: awake and enable at once, start in the first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"r:awake@0", "r:enable@0"}));
    events.clear();
    rt.frames(2);
    // Frame 1 (1/60 s) has no fixed step yet; frame 2 (2/60 s >= 0.02) has one.
    EXPECT_EQ(events, (std::vector<std::string>{"r:start@1", "r:update@1", "r:late@1", "r:fixed@2",
                                                "r:update@2", "r:late@2"}));
}

TEST_F(FrameOrderTest, BehaviourCreatedMidFrameStartsNextFrame) {
    auto* a = GameObject::create("A")->addComponent<Recorder>();
    bool spawned = false;
    a->onUpdate = [&](Recorder&) {
        if (spawned) return;
        spawned = true;
        auto* b = GameObject::create("B")->addComponent<Recorder>();
        b->tag = "b";
    };
    rt.frames(1);
    events.clear();
    rt.frames(1);
    // The new behaviour is awake at once but gets no update or late update in its first frame.
    EXPECT_GE(indexOf("b:start@2"), 0);
    EXPECT_LT(indexOf("b:start@2"), indexOf("r:update@2"));
    EXPECT_GE(indexOf("b:update@2"), 0);
    EXPECT_EQ(indexOf("b:update@1"), -1);
    EXPECT_EQ(indexOf("b:late@1"), -1);
}

TEST_F(FrameOrderTest, CoroutinesResumeAfterUpdateAndAtEndOfFrame) {
    GameObject::create("W")->addComponent<Waiter>();
    rt.frames(10);
    // Started in frame 1's start step; next frame resumes after update, before late update.
    EXPECT_LT(indexOf("co:begin@1"), indexOf("w:update@1"));
    EXPECT_LT(indexOf("w:update@2"), indexOf("co:next@2"));
    EXPECT_LT(indexOf("co:next@2"), indexOf("w:late@2"));
    EXPECT_GT(indexOf("co:eof@2"), indexOf("w:late@2"));
    // 0.1 s after frame 2's end of frame: 6 frames of 1/60 s later.
    EXPECT_GE(indexOf("co:seconds@8"), 0);
}

TEST_F(FrameOrderTest, CoroutineStopsWhenObjectIsDeactivated) {
    auto* go = GameObject::create("W");
    go->addComponent<Waiter>();
    rt.frames(1);
    go->setActive(false);
    rt.frames(5);
    go->setActive(true);
    rt.frames(5);
    EXPECT_EQ(indexOf("co:next@2"), -1);
    // Starting again is ruled out because start() runs once. A coroutine that had merely paused
    // would go on in frame 7 and wait 0.1 s until frame 13, so after frame 11 it would still be
    // counted as running here.
    EXPECT_EQ(Runtime::get().coroutines().runningCount(), 0u);
}

TEST_F(FrameOrderTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto* r = GameObject::create("A")->addComponent<Recorder>();
    (void)r;
    rt.frames(60);
    auto countFixed = [] {
        int n = 0;
        for (auto& e : events)
            if (e.find(":fixed@") != std::string::npos) ++n;
        return n;
    };
    // 60 frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
    EXPECT_EQ(countFixed(), 50);
    events.clear();
    // At scale zero no scaled time builds up, so no step falls due, while unscaled time keeps its
    // 1/60 s per frame.
    Time::setTimeScale(0.f);
    rt.frames(30);
    EXPECT_EQ(countFixed(), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 60.f);
}

TEST_F(FrameOrderTest, ActivationCascadesAndAwakeRunsOnFirstActivation) {
    auto* parent = GameObject::create("P");
    parent->setActive(false);
    auto* child = GameObject::create("C", parent->transform());
    // Nothing runs while the parent is off, so the tag is set in time for awake.
    child->addComponent<Recorder>()->tag = "c";
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c:awake@0", "c:enable@0"}));
    events.clear();
    // Awake is a one-time call; switching off and on again brings only disable and enable.
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c:disable@0", "c:enable@0"}));
}

TEST_F(FrameOrderTest, HooksThatSwitchOtherTreesRunTheirCascadesInsideTheOuterOne) {
    auto* p = GameObject::create("P");
    p->setActive(false);
    auto* q = GameObject::create("Q");
    q->setActive(false);
    // Called while both trees are off, so tags are in place before the first hook.
    auto addRecorder = [](GameObject* go, const char* tag) {
        auto* r = go->addComponent<Recorder>();
        r->tag = tag;
        return r;
    };
    Recorder* a = addRecorder(GameObject::create("A", p->transform()), "a");
    Recorder* b = addRecorder(GameObject::create("B", p->transform()), "b");
    addRecorder(GameObject::create("Q1", q->transform()), "q1");
    addRecorder(GameObject::create("Q2", q->transform()), "q2");
    // Q's cascade runs whole inside P's, which then goes on with B.
    a->onEnabled = [q](Recorder&) { q->setActive(true); };
    p->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake@0", "a:enable@0", "q1:awake@0", "q1:enable@0",
                                                "q2:awake@0", "q2:enable@0", "b:awake@0", "b:enable@0"}));
    p->setActive(false);
    q->setActive(false);
    events.clear();
    // Switching P off from inside its own cascade: B, not yet reached, gets no hooks.
    a->onEnabled = [q, p](Recorder&) {
        q->setActive(true);
        p->setActive(false);
    };
    p->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"a:enable@0", "q1:enable@0", "q2:enable@0", "a:disable@0"}));
    EXPECT_FALSE(b->gameObject()->activeInHierarchy());
    EXPECT_TRUE(q->transform()->child(1)->gameObject()->activeInHierarchy());
}

TEST_F(FrameOrderTest, ActivatingAndDeactivatingANewObjectRunsItsHooks) {
    auto* go = GameObject::create("G");
    go->setActive(false);
    auto* r = go->addComponent<Recorder>();
    go->setActive(true);
    go->setActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"r:awake@0", "r:enable@0", "r:disable@0"}));
    // start() waits while the object is inactive.
    rt.frames(3);
    EXPECT_FALSE(r->hasStarted());
    go->setActive(true);
    rt.frames(1);
    EXPECT_TRUE(r->hasStarted());
}

TEST_F(FrameOrderTest, StartIsDeferredWhileDisabled) {
    auto* r = GameObject::create("A")->addComponent<Recorder>();
    // Awake and enable have already run here; start alone waits for the flag to be set again.
    r->setEnabled(false);
    rt.frames(3);
    EXPECT_FALSE(r->hasStarted());
    r->setEnabled(true);
    rt.frames(1);
    EXPECT_TRUE(r->hasStarted());
}

// Only the hook events of one frame, without the frame numbers.
std::vector<std::string> hooksOf(const std::vector<std::string>& all, const std::string& hook) {
    std::vector<std::string> out;
    for (const std::string& e : all) {
        // For b:update@2 the colon is at 1 and the @ at 8, so the 6 characters from 2 on are
        // compared with the hook and the tag b is kept. A list of several frames gives the tags of
        // each frame in turn.
        size_t colon = e.find(':'), at = e.find('@');
        if (e.compare(colon + 1, at - colon - 1, hook) == 0) out.push_back(e.substr(0, colon));
    }
    return out;
}

TEST_F(FrameOrderTest, SwitchedOffBehavioursAreSkippedAndComeBackInCreationOrder) {
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b", "c", "d"}) {
        r.push_back(GameObject::create(tag)->addComponent<Recorder>());
        r.back()->tag = tag;
    }
    rt.frames(2);
    r[1]->setEnabled(false);
    r[2]->gameObject()->setActive(false);
    events.clear();
    // Frames 3 and 4 end at 0.05 s and 0.067 s, each passing one more multiple of 0.02 s, so the
    // fixed hook also runs once per frame.
    rt.frames(2);
    for (const char* hook : {"fixed", "update", "late"})
        EXPECT_EQ(hooksOf(events, hook), (std::vector<std::string>{"a", "d", "a", "d"})) << hook;

    // Back in the order they were made, not in the order they came back in.
    r[2]->gameObject()->setActive(true);
    r[1]->setEnabled(true);
    events.clear();
    rt.frames(1);
    EXPECT_EQ(hooksOf(events, "update"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(hooksOf(events, "late"), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(FrameOrderTest, BehaviourSwitchedOnDuringUpdateRunsThisFrameOnlyIfItComesLater) {
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b", "c"}) {
        r.push_back(GameObject::create(tag)->addComponent<Recorder>());
        r.back()->tag = tag;
    }
    rt.frames(1);
    r[0]->setEnabled(false);
    r[2]->setEnabled(false);
    // B's update turns on A, which the pass has already gone by, and C, which is still ahead: A
    // misses this update and C gets it. The late pass begins afterwards and finds all three.
    r[1]->onUpdate = [&](Recorder&) {
        r[0]->setEnabled(true);
        r[2]->setEnabled(true);
        // Switched off and on again by its own update: it is not visited twice.
        r[1]->setEnabled(false);
        r[1]->setEnabled(true);
    };
    events.clear();
    rt.frames(1);
    EXPECT_EQ(hooksOf(events, "update"), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(hooksOf(events, "late"), (std::vector<std::string>{"a", "b", "c"}));
}

// Overrides no per-frame hook: after its first frame the loop leaves it alone.
class Quiet : public Cloneable<Quiet> {
public:
    int starts = 0;

protected:
    void start() override { ++starts; }
};

TEST_F(FrameOrderTest, BehavioursWithoutFrameHooksStayOutOfTheLoopButKeepTheirLifecycle) {
    auto* q = GameObject::create("Q")->addComponent<Quiet>();
    auto* r = GameObject::create("R")->addComponent<Recorder>();
    rt.frames(3);
    q->setEnabled(false);
    q->setEnabled(true);
    rt.frames(2);
    EXPECT_EQ(q->starts, 1);
    // A copy of it, made now, starts like any other.
    Quiet* copy = Object::instantiate(q);
    // The copy does not take over the started state of its source.
    EXPECT_FALSE(copy->hasStarted());
    rt.frames(1);
    EXPECT_TRUE(copy->hasStarted());
    events.clear();
    rt.frames(1);
    EXPECT_EQ(hooksOf(events, "update"), std::vector<std::string>{"r"});
    // One behaviour with frame hooks and one without are destroyed, then a last frame must pass
    // with both gone.
    Object::destroy(q->gameObject());
    Object::destroy(r->gameObject());
    rt.frames(1);
}

}  // namespace
