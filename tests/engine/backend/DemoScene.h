// DemoScene: a small fight built from engine scene data only, to look at the renderer and to
// time it: two armies of soldiers (blue and red), the cards with their labels, a glow, a
// coin, sparks, and a HUD with readouts, a progress bar, a message and a button.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace backendtest {

struct DemoScene {
    engine::Camera* camera = nullptr;
    engine::GameObject* firstCard = nullptr;
    engine::Text* playerCount = nullptr;
    int soldierCount = 0;
    int cardCount = 0;

    // Builds into the active scene: `soldiersPerSide` per army, in rows of 20.
    static DemoScene build(int soldiersPerSide = 200);
};

// Moves a soldier forward and back a little, so that every frame has moving transforms.
class DemoMarch : public engine::Cloneable<DemoMarch> {
public:
    float phase = 0.f;
    float amplitude = 0.6f;
    engine::Vec3 origin{0.f};

protected:
    void start() override;
    void update() override;
};

}  // namespace backendtest
