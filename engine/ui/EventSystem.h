// EventSystem: routes the primary pointer (engine::Input) to the UI in the frame's update
// step. The pointer goes to the top-most raycast-target graphic under it: canvases by
// sorting order, then hierarchy order (later drawn is on top); canvas groups that block no
// raycasts let it through. A press notifies the nearest object at or above the hit with a
// PointerDownHandler; the release notifies that object's PointerUpHandlers, and is a click
// for the nearest PointerClickHandler object above the hit only if the press found the same
// one. Handlers on disabled components or inactive objects are passed over.
//
// One event system is current: the last one enabled.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic;

struct PointerEventData {
    // Where the pointer is now, in pixels with the origin bottom-left.
    Vec2 position{0.f};
    // Where the current press began.
    Vec2 pressPosition{0.f};
};

// Implemented by components that want to hear the pointer go down on their object.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& data) = 0;
};

// Implemented by components that want to hear the release of a press on their object.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& data) = 0;
};

// Implemented by components that want clicks: a press and a release on their object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& data) = 0;
};

class EventSystem : public Cloneable<EventSystem> {
public:
    static EventSystem* current();

    // The top-most raycast-target graphic under a screen point that the pointer can hit, or null.
    static Graphic* raycast(Vec2 screenPoint);
    // Whether the pointer is over a graphic it can hit.
    static bool isPointerOverUI();

    // The object that took the current press; null while the pointer is up.
    GameObject* pressedObject() const { return pressTarget.get(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // Its place among the enabled ones.
    RegistrySlot registrySlot;
    void press(Vec2 position);
    void release(Vec2 position);

    bool isPressing = false;
    Vec2 pressPosition{0.f};
    Ref<GameObject> pressTarget;
    Ref<GameObject> clickTarget;
};

}  // namespace engine
