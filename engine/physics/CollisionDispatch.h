// CollisionDispatch: hands contact events to behaviours (it may call their protected hook).
#pragma once

namespace engine {

class GameObject;
struct Collision;

class CollisionDispatch {
public:
    // Calls onCollisionEnter() on every behaviour of `target`, switched-off ones included (so
    // that a behaviour can switch itself on in response), skipping those being destroyed and
    // stopping when a call deactivates or destroys the object.
    static void send(GameObject& target, const Collision& collision);
};

}  // namespace engine
