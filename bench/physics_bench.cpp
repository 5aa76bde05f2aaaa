// Two armies of capsule soldiers running at each other, their velocities set every step the
// way the game sets them: the per-step cost of PhysicsWorld (sync, step, contact events)
// against bare Bullet stepping the same bodies with the same velocities, at 400, 1,600 and
// 6,400 bodies. Armies are ten rows deep at every size, so each body sees the same crowding
// and the per-body figures show how the cost scales. One iteration is a one-second charge
// from the start lines; resets are not timed. Counters: microseconds per step and nanoseconds
// per body and step.
//
// BM_WrapperVsBare alternates the two peers charge by charge and reports wrapper/bare as
// "ratio", so that load on the machine weighs on both alike.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::Vec3;

// With kStepsPerCharge at 50, these steps add up to 0.02 * 50 = 1 second, in which an unhindered
// soldier covers 20 units at kSpeed.
constexpr float kStep = 0.02f;
constexpr float kSpeed = 20.f;
// Wider than a capsule's diameter of 0.8, so neighbours start 0.4 apart and no charge begins with
// overlapping bodies.
constexpr float kSpacing = 1.2f;
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.f;
constexpr int kRows = 10;
constexpr int kStepsPerCharge = 50;

struct Slot {
    Vec3 position;
    Vec3 wanted;
};

// Front lines 2 units apart across z = 0.
std::vector<Slot> layout(int bodies) {
    std::vector<Slot> slots;
    // Integer division: 400 bodies give 400 / 2 / 10 = 20 columns a side. The body count has to be
    // a multiple of 20, or fewer slots come out than were asked for, while stepCounters still
    // divides by the number asked for.
    int columns = bodies / 2 / kRows;
    for (int side = 0; side < 2; ++side) {
        float forward = side == 0 ? 1.f : -1.f;
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < columns; ++col) {
                // Centres the columns on x = 0: 20 of them run from -9.5 * 1.2 = -11.4 to 11.4.
                float x = (float(col) - float(columns - 1) * 0.5f) * kSpacing;
                // Side 0 stands at negative z, from -1 in its front row to -1 - 9 * 1.2 = -11.8 in
                // its last, and side 1 mirrors it. All of side 0 comes first in the result, and
                // WrapperArmies relies on that to choose layers.
                float z = -forward * (1.f + float(row) * kSpacing);
                slots.push_back({Vec3(x, 0.f, z), Vec3(0.f, 0.f, forward * kSpeed)});
            }
        }
    }
    return slots;
}

btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

class Soldier : public engine::Cloneable<Soldier> {
public:
    Soldier() { ticks = false; }
    // Grows over the whole run, as reset() leaves it alone; BM_WrapperVsBare divides the sum by
    // the iterations.
    int contacts = 0;

protected:
    void onCollisionEnter(const engine::Collision&) override { ++contacts; }
};

// The game's way: components on game objects, stepped by the runtime's PhysicsWorld.
class WrapperArmies {
public:
    explicit WrapperArmies(int bodies) : slots(layout(bodies)) {
        engine::Runtime::boot(engine::RuntimeConfig{});
        engine::Layers::define(9, "PlayerChar");
        engine::Layers::define(10, "AIChar");
        for (size_t i = 0; i < slots.size(); ++i) {
            engine::GameObject* go = engine::GameObject::create("Soldier");
            // The halves follow the order of layout(): side 0 gets layer 9, side 1 layer 10.
            go->setLayer(i < slots.size() / 2 ? 9 : 10);
            go->transform()->setPosition(slots[i].position);
            auto* c = go->addComponent<engine::CapsuleCollider>();
            c->setRadius(kRadius);
            c->setHeight(kHeight);
            auto* rb = go->addComponent<engine::Rigidbody>();
            rb->setConstraints(engine::RigidbodyConstraints::FreezePositionY |
                               engine::RigidbodyConstraints::FreezeRotation);
            rbs.push_back(rb);
            soldiers.push_back(go->addComponent<Soldier>());
        }
    }
    ~WrapperArmies() { engine::Runtime::shutdown(false); }

    void reset() {
        for (size_t i = 0; i < slots.size(); ++i) {
            rbs[i]->transform()->setPosition(slots[i].position);
            rbs[i]->setVelocity(Vec3(0.f));
        }
        // Done here so that the jump back to the start lines is synced before the clock starts,
        // not charged to the first step.
        engine::PhysicsWorld::get().syncTransforms();
    }

    void charge() {
        engine::PhysicsWorld& world = engine::PhysicsWorld::get();
        for (int s = 0; s < kStepsPerCharge; ++s) {
            // Adds just the difference to the wanted velocity: a soldier slowed from 20 to 12 gets
            // 8 more, and sideways drift from collisions is cancelled. BareArmies::charge does the
            // same arithmetic.
            for (size_t i = 0; i < slots.size(); ++i)
                rbs[i]->addForce(slots[i].wanted - rbs[i]->velocity(), engine::ForceMode::VelocityChange);
            world.fixedStep(kStep);
        }
    }

    double contacts() const {
        double n = 0;
        for (const Soldier* s : soldiers) n += s->contacts;
        return n;
    }

private:
    std::vector<Slot> slots;
    // Not owned: these belong to game objects of the runtime, which the destructor shuts down.
    std::vector<engine::Rigidbody*> rbs;
    std::vector<Soldier*> soldiers;
};

// The same bodies in a plain Bullet world, with the world settings PhysicsWorld uses.
class BareArmies {
public:
    // Bullet's capsule height is the distance between the centres of its end spheres, so the full
    // height of 1 becomes 1 - 2 * 0.4 = 0.2.
    explicit BareArmies(int bodies) : slots(layout(bodies)), shape(kRadius, kHeight - 2.f * kRadius) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        world.setForceUpdateAllAabbs(false);
        world.getSimulationIslandManager()->setSplitIslands(false);
        btVector3 inertia(0, 0, 0);
        shape.calculateLocalInertia(1.f, inertia);
        for (const Slot& slot : slots) {
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &shape, inertia);
            info.m_startWorldTransform.setOrigin(bt(slot.position));
            auto rb = std::make_unique<btRigidBody>(info);
            // Locks movement along y, the counterpart of FreezePositionY. Gravity therefore pulls
            // nobody down, and the world needs no ground.
            rb->setLinearFactor(btVector3(1, 0, 1));
            rb->setAngularFactor(btVector3(0, 0, 0));
            world.addRigidBody(rb.get());
            rbs.push_back(std::move(rb));
        }
    }
    ~BareArmies() {
        // The world holds plain pointers and still visits its bodies when it is destroyed, after
        // rbs has freed them, so they have to leave it first.
        for (auto& rb : rbs) world.removeRigidBody(rb.get());
    }

    void reset() {
        for (size_t i = 0; i < slots.size(); ++i) {
            btTransform t(btQuaternion::getIdentity(), bt(slots[i].position));
            rbs[i]->setWorldTransform(t);
            // Bullet keeps this transform apart from the world transform, so both have to go back
            // to the start.
            rbs[i]->setInterpolationWorldTransform(t);
            rbs[i]->setLinearVelocity(btVector3(0, 0, 0));
            rbs[i]->activate(true);
        }
    }

    void charge() {
        for (int s = 0; s < kStepsPerCharge; ++s) {
            for (size_t i = 0; i < slots.size(); ++i) {
                btVector3 v = rbs[i]->getLinearVelocity();
                rbs[i]->setLinearVelocity(v + (bt(slots[i].wanted) - v));
                // Setting a velocity does not wake a sleeping Bullet body, so each one is
                // activated as well.
                rbs[i]->activate();
            }
            // With 0 as the maximum of substeps, Bullet takes the whole kStep as one step instead
            // of dividing up the time, so a charge is exactly 50 steps.
            world.stepSimulation(kStep, 0, kStep);
        }
    }

private:
    std::vector<Slot> slots;
    // The order of these members matters: the world is built from the four above it, and
    // destruction runs in reverse, so it goes before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btCapsuleShape shape;
    std::vector<std::unique_ptr<btRigidBody>> rbs;
};

// Takes the seconds summed over all iterations. One iteration of 0.1 s gives 0.1 / 50 = 2000 us
// per step, and with 400 bodies 5000 ns per body and step.
void stepCounters(benchmark::State& state, const std::string& prefix, double seconds, int bodies) {
    double steps = double(state.iterations()) * kStepsPerCharge;
    state.counters[prefix + "per_step_us"] = seconds / steps * 1e6;
    state.counters[prefix + "per_body_step_ns"] = seconds / steps / bodies * 1e9;
}

// Armies needs a constructor taking the body count, reset() and charge(). One instance serves all
// iterations, so building it is never timed.
template <class Armies>
void runCharges(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int bodies = int(state.range(0));
    Armies armies(bodies);
    double seconds = 0;
    for (auto _ : state) {
        armies.reset();
        auto t0 = Clock::now();
        armies.charge();
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        state.SetIterationTime(t);
    }
    stepCounters(state, "", seconds, bodies);
}

void BM_BareBullet(benchmark::State& state) {
    runCharges<BareArmies>(state);
}
void BM_PhysicsWorld(benchmark::State& state) {
    runCharges<WrapperArmies>(state);
}

void BM_WrapperVsBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int bodies = int(state.range(0));
    BareArmies bare(bodies);
    WrapperArmies wrapper(bodies);
    double bareSeconds = 0, wrapperSeconds = 0;
    for (auto _ : state) {
        bare.reset();
        auto t0 = Clock::now();
        bare.charge();
        auto t1 = Clock::now();
        // Sits between t1 and t2, so it counts towards neither peer.
        wrapper.reset();
        auto t2 = Clock::now();
        wrapper.charge();
        auto t3 = Clock::now();
        double b = std::chrono::duration<double>(t1 - t0).count();
        double w = std::chrono::duration<double>(t3 - t2).count();
        bareSeconds += b;
        wrapperSeconds += w;
        state.SetIterationTime(b + w);
    }
    stepCounters(state, "bare_", bareSeconds, bodies);
    stepCounters(state, "wrapper_", wrapperSeconds, bodies);
    // Above 1 the wrapper is the slower one.
    state.counters["ratio"] = wrapperSeconds / bareSeconds;
    state.counters["contacts_per_charge"] = wrapper.contacts() / double(state.iterations());
}

// Manual time makes the library go by what SetIterationTime reports; its own clock would include
// the resets.
BENCHMARK(BM_BareBullet)->Arg(400)->Arg(1600)->Arg(6400)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsWorld)->Arg(400)->Arg(1600)->Arg(6400)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapperVsBare)->Arg(400)->Arg(1600)->Arg(6400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
