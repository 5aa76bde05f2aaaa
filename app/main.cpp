// tallyfront: the game program. Until the game scenes exist it plays a small headless
// demo of the engine: a row of objects bobbing for three simulated seconds.
#include <cmath>
#include <cstdio>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

class Bobber : public engine::Cloneable<Bobber> {
public:
    float phase = 0.f;

protected:
    void update() override {
        auto* t = transform();
        engine::Vec3 p = t->localPosition();
        p.y = std::sin(engine::Time::time() * 2.f + phase);
        t->setLocalPosition(p);
    }
};

}  // namespace

int main() {
    std::puts("Tallyfront engine demo (headless): ten objects bob for three simulated seconds.");
    engine::RuntimeConfig cfg;
    cfg.headless = true;
    engine::Runtime& rt = engine::Runtime::boot(cfg);
    for (int i = 0; i < 10; ++i) {
        auto* go = engine::GameObject::create("Bobber" + std::to_string(i));
        go->transform()->setPosition({float(i) * 1.2f, 0.f, 0.f});
        go->addComponent<Bobber>()->phase = float(i) * 0.6f;
    }
    rt.runSeconds(3.f);
    std::printf("Ran %lld frames, %.2f simulated seconds.\n", static_cast<long long>(engine::Time::frameCount()),
                double(engine::Time::time()));
    engine::Runtime::shutdown();
    return 0;
}
