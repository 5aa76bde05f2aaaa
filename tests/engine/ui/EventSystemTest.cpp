/*
 * Drives pointer routing with injected input and compares what the buttons report with an expected
 * list of strings. Each test builds canvases and buttons, taps or presses at pixel positions while
 * frames run, and the listeners append to one shared list, so a single comparison checks who was
 * hit, how often and in what order. A tap that reaches nobody leaves no entry, which is why
 * several tests make more taps than they expect entries. The fixture empties the list and creates
 * one EventSystem before each test.
 */
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleButton.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestRuntime.h"

using namespace engine;
using uitest::makeButton;
using uitest::makeCanvas;

namespace {

// Lives outside the fixture so that the recorder and listeners without captures can append to it.
// It outlasts a single test, so SetUp has to clear it.
std::vector<std::string> events;

// Hears the pointer go down and up on its object.
class PressRecorder : public Cloneable<PressRecorder>, public PointerDownHandler, public PointerUpHandler {
public:
    void onPointerDown(const PointerEventData&) override { events.push_back("down:" + name()); }
    void onPointerUp(const PointerEventData&) override { events.push_back("up:" + name()); }
};

class EventSystemTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        events.clear();
        system = GameObject::create("EventSystem")->addComponent<EventSystem>();
    }

    Button* button(const std::string& name, Transform* parent, Rect r) {
        Button* b = makeButton(name, parent, r);
        // The listener runs long after this call returns, so it captures a copy of the name rather
        // than the reference.
        b->onClick().add([name] { events.push_back("click:" + name); });
        return b;
    }

    // A press in one frame and its release in the next, with the pointer moved between.
    void pressAndRelease(Vec2 down, Vec2 up) {
        Input::injectPointerDown(down);
        rt.frames(1);
        Input::injectPointerUp(up);
        rt.frames(1);
    }

    EventSystem* system = nullptr;
    const Rect box{100, 100, 300, 200};
    // The centre of box, which spans x 100 to 400 and y 100 to 300.
    const Vec2 inBox{250, 200};
};

TEST_F(EventSystemTest, OverlappingCanvasesRouteToTheHigherSortingOrder) {
    Canvas* back = makeCanvas("Back", 5);
    Canvas* front = makeCanvas("Front", 1);
    button("InBack", back->transform(), box);
    button("InFront", front->transform(), box);
    // Order 5 beats order 1, although Front comes later in the hierarchy.
    rt.tap(inBox);
    front->setSortingOrder(10);
    rt.tap(inBox);
    // Equal orders: the later canvas in the hierarchy is on top.
    front->setSortingOrder(5);
    rt.tap(inBox);
    // Both orders are 5 by now, so putting Front ahead of Back in the hierarchy is enough to bring
    // InBack to the top.
    front->transform()->setAsFirstSibling();
    rt.tap(inBox);
    EXPECT_EQ(events,
              (std::vector<std::string>{"click:InBack", "click:InFront", "click:InFront", "click:InBack"}));
}

TEST_F(EventSystemTest, WithinACanvasLaterSiblingsAndOverridingNestedCanvasesAreOnTop) {
    Canvas* canvas = makeCanvas("Canvas");
    GameObject* panel = uitest::makePanel("Panel", canvas->transform())->gameObject();
    Button* nested = button("Nested", panel->transform(), box);
    button("Later", canvas->transform(), box);
    // Later follows Panel among the canvas's children, so it covers what is inside Panel, Nested
    // included.
    rt.tap(inBox);
    Canvas* own = panel->addComponent<Canvas>();
    // The order of 2 has no effect until the nested canvas overrides sorting, so the next tap
    // still goes to Later.
    own->setSortingOrder(2);
    rt.tap(inBox);
    own->setOverrideSorting(true);
    rt.tap(inBox);
    // Nested is the sole child of Panel, so this move cannot lift it above Later. With the
    // override on, the order of -1 puts the whole nested canvas below the root's 0.
    nested->transform()->setAsLastSibling();
    own->setSortingOrder(-1);
    rt.tap(inBox);
    EXPECT_EQ(events,
              (std::vector<std::string>{"click:Later", "click:Later", "click:Nested", "click:Later"}));
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    Canvas* canvas = makeCanvas("Canvas");
    Button* a = button("A", canvas->transform(), {0, 0, 400, 400});
    a->gameObject()->addComponent<PressRecorder>();
    button("B", canvas->transform(), {600, 0, 400, 400});
    // A covers x 0 to 400 and B x 600 to 1000. The release over B still sends the up event to A,
    // where the press began, but neither button is clicked.
    pressAndRelease({100, 100}, {700, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"down:A", "up:A"}));
    events.clear();
    // The press at (900, 900) hits nothing, so releasing over A must not produce even an up event.
    pressAndRelease({900, 900}, {100, 100});
    EXPECT_TRUE(events.empty());
    pressAndRelease({100, 100}, {300, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"down:A", "up:A", "click:A"}));

    // A label on the button passes the hit up to it; a removed listener stays quiet.
    events.clear();
    // Anchors from 0 to 1 with a zero size delta stretch the label over all of A, so the taps
    // below land on the text first.
    auto* label = uitest::makeElement("Label", a->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label->gameObject()->addComponent<Text>()->setText("Go");
    // The value returned by add identifies the listener for remove. Listeners run in the order
    // they were added, so "extra" follows "click:A".
    int extra = a->onClick().add([] { events.push_back("extra"); });
    rt.tap({200, 200});
    a->onClick().remove(extra);
    rt.tap({200, 200});
    EXPECT_EQ(events,
              (std::vector<std::string>{"down:A", "up:A", "click:A", "extra", "down:A", "up:A", "click:A"}));
}

TEST_F(EventSystemTest, UnusableButtonsGetNothingAndOnlyGroupsThatBlockNothingLetThePointerThrough) {
    Canvas* canvas = makeCanvas("Canvas");
    button("Below", canvas->transform(), box);
    GameObject* group = uitest::makePanel("Group", canvas->transform())->gameObject();
    Button* top = button("Top", group->transform(), box);
    auto* g = group->addComponent<CanvasGroup>();

    // A button that cannot be used still covers what is under it: with its own flag off, or the
    // group's, the tap reaches neither Top nor Below.
    top->setInteractable(false);
    rt.tap(inBox);
    top->setInteractable(true);
    g->setInteractable(false);
    rt.tap(inBox);
    EXPECT_FALSE(top->isInteractable());
    EXPECT_TRUE(events.empty());

    // The group is still not interactable here; letting raycasts through is what allows the tap to
    // reach Below.
    g->setBlocksRaycasts(false);
    rt.tap(inBox);
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
    // Disabling the Button component leaves its Image in place, which still takes the pointer, so
    // this tap adds no entry. Deactivating the whole object removes the image too, and the next
    // tap reaches Below.
    top->setEnabled(false);
    rt.tap(inBox);
    top->setEnabled(true);
    top->gameObject()->setActive(false);
    rt.tap(inBox);
    top->gameObject()->setActive(true);
    rt.tap(inBox);
    EXPECT_EQ(events, (std::vector<std::string>{"click:Below", "click:Below", "click:Top"}));
}

TEST_F(EventSystemTest, MovedAndScaledElementsAreHitWhereTheyShow) {
    Canvas* canvas = makeCanvas("Canvas");
    Button* b = button("B", canvas->transform(), box);
    // The pivot is the lower-left corner, so the button now spans (700, 1500) to (1000, 1700).
    b->transform()->setPosition({700, 1500, 0});
    EXPECT_FALSE(EventSystem::isPointerOverUI());
    // The injected move shows in isPointerOverUI after a frame has run.
    Input::injectPointerMove({750, 1550});
    rt.frames(1);
    EXPECT_TRUE(EventSystem::isPointerOverUI());
    rt.tap({750, 1550});
    // About the lower-left pivot the button shrinks to 30 by 20, ending at (730, 1520), so the tap
    // at (750, 1550) misses.
    b->transform()->setLocalScale({0.1f, 0.1f, 1});
    rt.tap({750, 1550});
    // Now 600 by 400, reaching (1300, 1900). The point (1200, 1850) lies outside the unscaled
    // rectangle and is hit only because of the scale.
    b->transform()->setLocalScale({2, 2, 1});
    rt.tap({1200, 1850});
    EXPECT_EQ(events, (std::vector<std::string>{"click:B", "click:B"}));
}

TEST_F(EventSystemTest, PressedStateAndTintFollowThePointer) {
    Canvas* canvas = makeCanvas("Canvas");
    Button* b = button("B", canvas->transform(), box);
    Input::injectPointerDown(inBox);
    rt.frames(1);
    EXPECT_EQ(system->pressedObject(), b->gameObject());
    EXPECT_TRUE(b->isPressed());
    // The button's image is the one graphic on the canvas, so the first entry carries the button's
    // tint.
    auto drawn = Canvas::graphicsInDrawOrder();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].color, b->colors().pressed);
    Input::injectPointerUp(inBox);
    rt.frames(1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(system->pressedObject(), nullptr);
    b->setInteractable(false);
    // No frame runs between the change and this read, so the tint has to follow the state at once.
    EXPECT_EQ(Canvas::graphicsInDrawOrder()[0].color, b->colors().disabled);
    b->setTransition(SelectableTransition::None);
    EXPECT_EQ(Canvas::graphicsInDrawOrder()[0].color, Color::white());
}

TEST_F(EventSystemTest, DrawingOrderAppliesGroupAlphaAndHidesDisabledNestedCanvases) {
    Canvas* canvas = makeCanvas("Canvas");
    RectTransform* outer = uitest::makePanel("Outer", canvas->transform());
    RectTransform* inner = uitest::makePanel("Inner", outer->transform());
    Button* b = button("B", inner->transform(), box);
    b->setTransition(SelectableTransition::None);
    b->gameObject()->getComponent<Image>()->setColor({1, 0, 0, 0.8f});
    outer->gameObject()->addComponent<CanvasGroup>()->setAlpha(0.5f);
    auto* innerGroup = inner->gameObject()->addComponent<CanvasGroup>();
    innerGroup->setAlpha(0.5f);
    ASSERT_EQ(Canvas::graphicsInDrawOrder().size(), 1u);
    // The image's alpha is multiplied by both groups: 0.8 * 0.5 * 0.5 = 0.2. The transition is off
    // so that no button tint enters the product.
    EXPECT_FLOAT_EQ(Canvas::graphicsInDrawOrder()[0].color.a, 0.2f);
    // Drops the outer group's factor but keeps the inner group's own: 0.8 * 0.5 = 0.4.
    innerGroup->setIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(Canvas::graphicsInDrawOrder()[0].color.a, 0.4f);

    Canvas* hidden = inner->gameObject()->addComponent<Canvas>();
    // A disabled nested canvas takes its whole subtree out of drawing and out of pointer hits,
    // though the root canvas stays enabled.
    hidden->setEnabled(false);
    EXPECT_TRUE(Canvas::graphicsInDrawOrder().empty());
    rt.tap(inBox);
    EXPECT_TRUE(events.empty());
}

TEST_F(EventSystemTest, InstantiatedButtonKeepsItsLayoutButNotItsListeners) {
    Canvas* canvas = makeCanvas("Canvas");
    Button* original = button("Original", canvas->transform(), box);
    original->transform()->setPosition({700, 1500, 0});
    Button* copy = Object::instantiate(original, canvas->transform());
    auto corners = copy->gameObject()->getComponent<RectTransform>()->worldCorners();
    EXPECT_NEAR(corners[0].x, 700.f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 1500.f, 1e-3f);
    copy->onClick().add([] { events.push_back("click:Copy"); });
    rt.tap({750, 1550});
    // The copy lies exactly over the original. Had it kept the original's listener, the tap would
    // also have logged "click:Original".
    EXPECT_EQ(events, std::vector<std::string>{"click:Copy"});
}

TEST_F(EventSystemTest, ToggleClickNotifiesTheNewStateAndSettingIsSilent) {
    Canvas* canvas = makeCanvas("Canvas");
    auto* rect =
        uitest::makeElement("Switch", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200});
    rect->gameObject()->addComponent<Image>();
    GameObject* onLook = GameObject::create("On", rect->transform());
    GameObject* offLook = GameObject::create("Off", rect->transform());
    auto* toggle = rect->gameObject()->addComponent<ToggleButton>();
    toggle->onObject = onLook;
    toggle->offObject = offLook;
    toggle->onClick().add([](bool isOn) { events.push_back(isOn ? "on" : "off"); });

    // Setting the state from code swaps the two looks but calls no listener, so the expected list
    // starts with the "off" of the first tap.
    toggle->setIsOn(true);
    EXPECT_TRUE(onLook->activeSelf());
    EXPECT_FALSE(offLook->activeSelf());
    rt.tap(inBox);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(offLook->activeSelf());
    rt.tap(inBox);
    // The third tap is ignored, so the toggle stays on as the second tap left it.
    toggle->setInteractable(false);
    rt.tap(inBox);
    EXPECT_EQ(events, (std::vector<std::string>{"off", "on"}));
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(EventSystemTest, OnlyTheLastEnabledEventSystemRoutes) {
    Canvas* canvas = makeCanvas("Canvas");
    button("B", canvas->transform(), box);
    EventSystem* second = GameObject::create("Second")->addComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), second);
    // Two systems are enabled, yet the tap must give one click, not two.
    rt.tap(inBox);
    second->setEnabled(false);
    EXPECT_EQ(EventSystem::current(), system);
    rt.tap(inBox);
    // With both systems disabled the last tap goes nowhere, which leaves two clicks from three
    // taps.
    system->setEnabled(false);
    rt.tap(inBox);
    EXPECT_EQ(events, (std::vector<std::string>{"click:B", "click:B"}));
}

}  // namespace
