// Costs of the render scene data per frame: particle simulation, projecting points through
// the camera (the autoplay bot taps cards and hexes that way), and the renderer registry
// as a level's soldiers come and go.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using namespace engine;

// 20 looping emitters of 50 particles a second living 2 s: about 2,000 live particles.
void BM_FrameWith2000Particles(benchmark::State& state) {
    Runtime& rt = Runtime::boot({});
    for (int i = 0; i < 20; ++i) {
        auto* ps = GameObject::create("Fx")->addComponent<ParticleSystem>();
        ps->rateOverTime = 50.f;
        ps->startLifetime = FloatRange(1.5f, 2.5f);
        ps->gravityModifier = 0.5f;
    }
    rt.runSeconds(3.f);
    for (auto _ : state) rt.frame();
    state.counters["particles"] = double(ParticleSystem::allParticleSystems()[0]->particleCount() * 20);
    Runtime::shutdown(false);
}
BENCHMARK(BM_FrameWith2000Particles)->Unit(benchmark::kMicrosecond);

void BM_WorldToScreen1000Points(benchmark::State& state) {
    Runtime::boot({});
    GameObject* go = GameObject::create("Cam");
    go->transform()->setPosition({0, 30, -60});
    go->transform()->setEulerAngles({30, 0, 0});
    Camera* cam = go->addComponent<Camera>();
    std::vector<Vec3> points;
    for (int i = 0; i < 1000; ++i) points.push_back({float(i % 40) - 20.f, 0.f, float(i / 40) - 12.f});
    for (auto _ : state) {
        for (const Vec3& p : points) benchmark::DoNotOptimize(cam->worldToScreenPoint(p));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
    Runtime::shutdown(false);
}
BENCHMARK(BM_WorldToScreen1000Points)->Unit(benchmark::kMicrosecond);

// 500 soldiers with renderers created, then destroyed in one frame, beside 500 that stay.
void BM_CreateAndDestroy500Renderers(benchmark::State& state) {
    Runtime& rt = Runtime::boot({});
    auto cube = Mesh::primitive(PrimitiveType::Cube);
    for (int i = 0; i < 500; ++i) GameObject::create("Stays")->addComponent<MeshRenderer>(cube);
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < 500; ++i) {
            GameObject* go = GameObject::create("Soldier");
            go->addComponent<MeshRenderer>(cube);
            made.push_back(go);
        }
        for (GameObject* go : made) Object::destroy(go);
        rt.frame();
    }
    Runtime::shutdown(false);
}
BENCHMARK(BM_CreateAndDestroy500Renderers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
