// Costs of routing the pointer through a busy UI: two overlay canvases with 200 labelled
// buttons each in nested panels (800 graphics), hit at a point, drawn in order, tapped.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Builds one node of the UI tree: the object is created under its parent and then gets its
// rectangle, which is returned so that callers can hang further components or children on it.
RectTransform* element(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                       Vec2 size) {
    auto* r = GameObject::create(name, parent)->addComponent<RectTransform>();
    r->setAnchors(anchorMin, anchorMax);
    r->setAnchoredPosition(position);
    r->setSizeDelta(size);
    return r;
}

// It has namespace scope so that each button's callback can raise it without capturing anything
// and without depending on the lifetime of buildUi().
int clicks = 0;

// The benchmarks call this after Runtime::boot() and before their timed loop, so the cost of
// building the tree stays out of the figures.
void buildUi() {
    GameObject::create("EventSystem")->addComponent<EventSystem>();
    for (int c = 0; c < 2; ++c) {
        auto* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
        // Both canvases get buttons at the same positions, so the sorting order, 0 or 1, is what
        // tells overlapping buttons apart.
        canvas->setSortingOrder(c);
        for (int p = 0; p < 10; ++p) {
            RectTransform* panel = element("Panel", canvas->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
            for (int b = 0; b < 20; ++b) {
                // Five columns 200 apart and four rows 40 apart; panels step by 170, so the rows
                // of one panel end before the next begins. Panel 2, button 7 lands at x = 50 + 2 *
                // 200 = 450 and y = 100 + 340 + 40 = 480.
                Vec2 at(float(50 + (b % 5) * 200), float(100 + p * 170 + (b / 5) * 40));
                RectTransform* r = element("Button", panel->transform(), {0, 0}, {0, 0}, at, {180, 36});
                r->gameObject()->addComponent<Image>();
                r->gameObject()->addComponent<Button>()->onClick().add([] { ++clicks; });
                RectTransform* label = element("Label", r->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
                label->gameObject()->addComponent<Text>()->setText("Button");
            }
        }
    }
}

void BM_RaycastThrough800Graphics(benchmark::State& state) {
    Runtime::boot({});
    buildUi();
    // The point (250, 100) is the anchored position of button 1 in panel 0, which exists on both
    // canvases. DoNotOptimize keeps the unused result from being optimized away.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::raycast({250, 100}));
    Runtime::shutdown(false);
}
BENCHMARK(BM_RaycastThrough800Graphics)->Unit(benchmark::kMicrosecond);

void BM_DrawOrderOf800Graphics(benchmark::State& state) {
    Runtime::boot({});
    buildUi();
    for (auto _ : state) benchmark::DoNotOptimize(Canvas::graphicsInDrawOrder());
    Runtime::shutdown(false);
}
BENCHMARK(BM_DrawOrderOf800Graphics)->Unit(benchmark::kMicrosecond);

// Two frames per iteration: the press, then the release that clicks.
void BM_TapFrames(benchmark::State& state) {
    Runtime& rt = Runtime::boot({});
    buildUi();
    // One frame runs untimed, so work done only in the first frame after building does not count
    // towards the taps.
    rt.frame();
    for (auto _ : state) {
        Input::injectTap({250, 100});
        rt.frame();
        rt.frame();
    }
    // Reported beside the time as a check on the run: the figure stays zero if no tap has clicked
    // a button.
    state.counters["clicks"] = double(clicks);
    Runtime::shutdown(false);
}
BENCHMARK(BM_TapFrames)->Unit(benchmark::kMicrosecond);

// Every element laid out again after the screen changed shape.
void BM_RelayoutAfterScreenChange(benchmark::State& state) {
    Runtime::boot({});
    buildUi();
    bool isTall = false;
    for (auto _ : state) {
        // Flipping the height, 2340 first and then 1920, gives every iteration a size that differs
        // from the one before. With a fixed size only the first iteration would change the screen.
        isTall = !isTall;
        Screen::setResolution(1080, isTall ? 2340 : 1920);
        Canvas::forceUpdateCanvases();
    }
    Runtime::shutdown(false);
}
BENCHMARK(BM_RelayoutAfterScreenChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
