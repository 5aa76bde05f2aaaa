/*
 * Drives scene loads, unloads and activation through the frame loop and checks the order in which
 * things happen. Marker hooks and the two scene listeners write to one event list, so a single
 * comparison shows how object hooks interleave with scene notifications. Scenes are registered as
 * builders that queue steps, and nothing is built until frames are run, so the tests count frames
 * before they look at results.
 */
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

std::vector<std::string> events;

class Marker : public Cloneable<Marker> {
public:
protected:
    void awake() override { events.push_back("awake:" + gameObject()->name()); }
    void start() override { events.push_back("start:" + gameObject()->name()); }
    void onDestroy() override { events.push_back("destroy:" + gameObject()->name()); }
};

// The indexes 0 and 1 are what the tests pass to the load calls. A builder only queues steps:
// alpha has four so that progress can be watched, beta has one.
void registerScenes() {
    SceneManager::registerScene(0, "alpha", "scenes/alpha", [](SceneBuild& b) {
        // The step captures i by value because it runs after this loop has ended; the objects
        // become alpha0 to alpha3.
        for (int i = 0; i < 4; ++i)
            b.step([i] { GameObject::create("alpha" + std::to_string(i))->addComponent<Marker>(); });
    });
    SceneManager::registerScene(1, "beta", "scenes/beta", [](SceneBuild& b) {
        b.step([] { GameObject::create("beta")->addComponent<Marker>(); });
    });
}

class SceneManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        events.clear();
        registerScenes();
        // Loads are logged by scene name but unloads by path, so beta appears as loaded:beta and
        // later as unloaded:scenes/beta.
        loadedId = SceneManager::sceneLoaded().add(
            [](Scene s, LoadSceneMode) { events.push_back("loaded:" + s.name()); });
        unloadedId =
            SceneManager::sceneUnloaded().add([](Scene s) { events.push_back("unloaded:" + s.path()); });
    }
    int loadedId = 0, unloadedId = 0;
};

TEST_F(SceneManagerTest, AsyncLoadBuildsOverFramesAndHoldsAtNinetyPercent) {
    auto op = SceneManager::loadSceneAsync(0);
    ASSERT_TRUE(op);
    // Has to be set before the build is complete, or the scene would activate by itself and
    // progress would not stop at 0.9.
    op->setAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 8; ++i) {
        rt.frames(1);
        progress.push_back(op->progress());
    }
    // Frame 1 runs the builder, then one step per frame; then it waits.
    const std::vector<float> expected{0.f, 0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f, 0.9f};
    // The four steps share 0.9, which makes 0.225 each. Frame 1 has run no step yet, so 0.9 is
    // reached in frame 5.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(progress[i], expected[i], 1e-6f) << "frame " << i + 1;
    EXPECT_FALSE(op->isDone());
    // The steps have created their objects by now, but awake is held back until the scene is
    // activated.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(SceneManager::activeScene().name(), "Untitled");

    op->setAllowSceneActivation(true);
    rt.frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    // Loaded fires after every awake and before any start; the old scene went first.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded:", "awake:alpha0", "awake:alpha1", "awake:alpha2",
                                                "awake:alpha3", "loaded:alpha"}));
    EXPECT_EQ(SceneManager::activeScene().path(), "scenes/alpha");
    rt.frames(1);
    // start comes one frame after activation, in creation order, so alpha3 is last.
    EXPECT_EQ(events.back(), "start:alpha3");
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsActiveSceneAndUnloadNotifies) {
    SceneManager::loadScene(0);
    rt.frames(1);
    SceneManager::loadScene("beta", LoadSceneMode::Additive);
    rt.frames(2);
    ASSERT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::sceneAt(0).name(), "alpha");
    EXPECT_EQ(SceneManager::sceneAt(1).name(), "beta");
    EXPECT_EQ(SceneManager::activeScene().name(), "alpha");

    // New objects go into the active scene.
    ASSERT_TRUE(SceneManager::setActiveScene(SceneManager::sceneAt(1)));
    // Created while beta is active, so it belongs to beta and goes away with it. It has no Marker
    // and leaves no event.
    GameObject* made = GameObject::create("made");
    EXPECT_EQ(made->scene().name(), "beta");

    Scene beta = SceneManager::sceneAt(1);
    events.clear();
    auto op = SceneManager::unloadSceneAsync(beta);
    ASSERT_TRUE(op);
    // The unload waits for the next frame; until then the handle still refers to a loaded scene.
    EXPECT_TRUE(beta.isLoaded());
    rt.frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(beta.isValid());
    EXPECT_EQ(events, (std::vector<std::string>{"destroy:beta", "unloaded:scenes/beta"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // Beta was the active scene when it was unloaded, so the remaining scene has to take over.
    EXPECT_EQ(SceneManager::activeScene().name(), "alpha");
}

TEST_F(SceneManagerTest, DontDestroyOnLoadSurvivesSingleLoads) {
    GameObject* keeper = GameObject::create("keeper");
    keeper->addComponent<Marker>();
    SceneManager::dontDestroyOnLoad(keeper);
    GameObject* loser = GameObject::create("loser");
    // References rather than raw pointers, so that they can be asked after the loads whether the
    // objects still exist.
    Ref<GameObject> keepRef(keeper), loseRef(loser);
    SceneManager::loadScene(1);
    rt.frames(1);
    SceneManager::loadScene(0);
    rt.frames(1);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
    EXPECT_EQ(keeper->scene(), SceneManager::persistentScene());
    // The persistent scene that now holds keeper is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::find("keeper"), keeper);
}

// A root that keeps itself across loads, or removes another, from its awake().
class Mover : public Cloneable<Mover> {
public:
    bool isKeeping = true;

protected:
    void awake() override {
        events.push_back("awake:" + gameObject()->name());
        if (isKeeping) {
            SceneManager::dontDestroyOnLoad(gameObject());
        } else if (GameObject* victim = GameObject::find("victim")) {
            // Removes the victim at once, while the scene's roots are still being woken.
            Object::destroyImmediate(victim);
        }
    }
};

TEST_F(SceneManagerTest, EveryRootWakesWhenAnEarlierAwakeMovesOrRemovesARoot) {
    SceneManager::registerScene(2, "gamma", "scenes/gamma", [](SceneBuild& b) {
        b.step([] {
            GameObject::create("keeper")->addComponent<Mover>();
            GameObject::create("next")->addComponent<Marker>();
            // The flag can be set after addComponent only because awake waits for activation. If
            // awake ran inside the call, it would still see the default of true.
            GameObject::create("remover")->addComponent<Mover>()->isKeeping = false;
            GameObject::create("victim")->addComponent<Marker>();
            GameObject::create("last")->addComponent<Marker>();
        });
    });
    SceneManager::loadScene(2);
    // loadScene finishes build and activation within this frame, where an async load would spend
    // it on the builder alone.
    rt.frames(1);
    std::vector<std::string> awakes;
    // Keeps the entries that begin with "awake:", leaving out the scene notifications and other
    // hooks.
    for (const auto& e : events)
        if (e.rfind("awake:", 0) == 0) awakes.push_back(e);
    // The victim is gone before its turn. The roots after keeper and after victim must be neither
    // skipped nor woken twice.
    EXPECT_EQ(awakes,
              (std::vector<std::string>{"awake:keeper", "awake:next", "awake:remover", "awake:last"}));
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedWithAnError) {
    EXPECT_EQ(SceneManager::loadSceneAsync(9), nullptr);
    SceneManager::loadScene("nowhere");
    rt.frames(1);
    // One error from each refused call, whether by index or by name.
    EXPECT_EQ(rt.log().count(LogLevel::Error), 2);
    EXPECT_EQ(SceneManager::activeScene().name(), "Untitled");
}

TEST_F(SceneManagerTest, CoroutineAwaitsAnOperation) {
    struct Loader : Cloneable<Loader> {
        bool resumed = false;
        int64_t resumedFrame = 0;
        Coroutine run() {
            auto op = SceneManager::loadSceneAsync(1, LoadSceneMode::Additive);
            co_await op;
            // Stores the state of the operation instead of plain true, which proves that the wait
            // ended after completion and not before.
            resumed = op->isDone();
            resumedFrame = Time::frameCount();
        }
    };
    GameObject* go = GameObject::create("loader");
    SceneManager::dontDestroyOnLoad(go);
    auto* l = go->addComponent<Loader>();
    l->startCoroutine(l->run());
    rt.frames(4);
    EXPECT_TRUE(l->resumed);
    // Builder in frame 1, its step and the activation in frame 2, resume in frame 3.
    EXPECT_EQ(l->resumedFrame, 3);
}

}  // namespace
