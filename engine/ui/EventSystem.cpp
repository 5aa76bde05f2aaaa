/*
 * Turns pointer input into handler calls on UI objects. The enabled systems share one registry,
 * and update() does work only in the current one. press() raycasts, climbs from the hit to the
 * nearest handlers and remembers their objects; release() sends the up to the remembered object
 * and raycasts again to decide on a click.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLookup.h"

namespace engine {

namespace {
OrderedRegistry<EventSystem> enabledSystems;
ProcessState::Registrar resetSystems([] { enabledSystems.clear(); });

// Only a Behaviour has an enabled switch to ask; another component listens whenever its object is
// active in the hierarchy.
bool isListening(const Component* c) {
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

// The nearest object at or above `from` with a listening handler of kind H.
template <class H>
GameObject* findHandler(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components())
            if (dynamic_cast<H*>(c.get()) && isListening(c.get())) return t->gameObject();
    }
    return nullptr;
}

// Calls every listening handler of kind H on `go`; handlers may destroy things meanwhile.
template <class H, class F>
void execute(GameObject* go, F&& call) {
    if (!go) return;
    // Collected before the first call, so a handler that changes the component list cannot upset
    // the loop over it.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && isListening(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        // Asked again because an earlier handler may have destroyed or disabled this one.
        if (c && isListening(c)) call(*dynamic_cast<H*>(c));
    }
}

GameObject* hitObject(Vec2 position) {
    Graphic* g = EventSystem::raycast(position);
    return g ? g->gameObject() : nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
    return enabledSystems.list().empty() ? nullptr : enabledSystems.list().back();
}

Graphic* EventSystem::raycast(Vec2 screenPoint) {
    // Drawing order lays every element out, so the hit tests can take the layout as it is.
    std::vector<CanvasGraphic> drawn = Canvas::graphicsInDrawOrder();
    // Backwards through the drawing order, so the first hit is the top-most one.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->isBlockingRaycasts || !it->graphic->raycastTarget()) continue;
        if (it->rect && it->rect->hitTest(screenPoint)) return it->graphic;
    }
    return nullptr;
}

bool EventSystem::isPointerOverUI() {
    return raycast(Input::pointerPosition()) != nullptr;
}

void EventSystem::onEnable() {
    enabledSystems.add(this, registrySlot);
}

void EventSystem::onDisable() {
    enabledSystems.remove(this, registrySlot);
    // Dropping the press here makes a later release() return at once, with no up or click sent.
    isPressing = false;
    pressTarget = nullptr;
    clickTarget = nullptr;
}

void EventSystem::update() {
    if (current() != this) return;
    // Down comes before up, so both reported in one frame still make a full press and release.
    if (Input::pointerDown()) press(Input::pointerPosition());
    if (Input::pointerUp()) release(Input::pointerPosition());
}

void EventSystem::press(Vec2 position) {
    isPressing = true;
    pressPosition = position;
    GameObject* hit = hitObject(position);
    PointerEventData data{position, position};
    GameObject* downTarget = findHandler<PointerDownHandler>(hit);
    GameObject* click = findHandler<PointerClickHandler>(hit);
    // Without a down handler the click object counts as pressed, so its up handlers still hear the
    // release.
    pressTarget = downTarget ? downTarget : click;
    clickTarget = click;
    execute<PointerDownHandler>(downTarget, [&](PointerDownHandler& h) { h.onPointerDown(data); });
}

void EventSystem::release(Vec2 position) {
    if (!isPressing) return;
    isPressing = false;
    PointerEventData data{position, pressPosition};
    Ref<GameObject> pressed = pressTarget;
    Ref<GameObject> clickCandidate = clickTarget;
    // Cleared before the handlers run: they already see pressedObject() as null.
    pressTarget = nullptr;
    clickTarget = nullptr;
    execute<PointerUpHandler>(pressed.get(), [&](PointerUpHandler& h) { h.onPointerUp(data); });
    // Looked up after the up handlers, so whatever they hid or moved counts for the click.
    GameObject* click = findHandler<PointerClickHandler>(hitObject(position));
    if (click && clickCandidate == click)
        execute<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.onPointerClick(data); });
}

}  // namespace engine
