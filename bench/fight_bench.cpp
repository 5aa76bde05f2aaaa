// The end-of-level fight with both armies full: every shown soldier runs, collides, trades
// lives, dies (flung or burst through the effect pool) until one side is gone. One frame of the
// runtime (with its one physics step, fixed step = frame time) against bare Bullet stepping the
// same bodies with the same velocities: a recording run notes, before every step, each soldier's
// body (absent, kinematic or dynamic), its pose and its velocity; the bare peer sets exactly that
// and steps. Both run alternately in one binary, so load on the machine weighs on both alike.
//
// Arg 1: the game's armies (2 x 200 soldiers). Args 10 and 20: bench-only armies of 500- and
// 1,000-slot formations with the game's soldier scale and gaps in lines of 25 (2 x 2,000 and
// 2 x 4,000 soldiers, all shown). Counters: microseconds per game frame and per bare step, their
// ratio, the slowest frame and the slowest bare step, nanoseconds per soldier and frame, its growth from Arg 1, and heap allocations
// per frame (counting allocator): in all; over the steady fight frames (from the fifth frame on,
// while both sides still stand), with the share of them that allocate nothing; and in all from the
// frame that decides the fight on, where the level's end is reported once.
//
// BM_IdleFrame: a frame of the duel before the fight, both full armies standing and breathing.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletSettings.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "game/army/ArmyController.h"
#include "game/army/ArmyFormation.h"
#include "game/army/Character.h"
#include "game/army/FightModeController.h"
#include "game/army/IdleCharactersAnim.h"
#include "game/content/ArmyContent.h"
#include "game/content/AssetLibrary.h"
#include "game/content/GameLayers.h"
#include "game/duel/BaseCardsPlayer.h"
#include "game/duel/CardsMode.h"
#include "game/level/GameController.h"

namespace {

using engine::Vec3;
using game::ArmyContent;
using game::ArmyController;
using game::Character;

constexpr float kStep = 1.f / 60.f;
// Frames of the fight that count as its start-up: bodies turn dynamic and change layers.
constexpr int kStartUpFrames = 5;
// The fight runs until one side is gone, then this many frames more, at most kMaxFrames.
constexpr int kAfterFrames = 30;
constexpr int kMaxFrames = 60 * 25;

// The game's formations, or bench-only ones of `scale` times as many slots with the game's soldier
// scale and gaps, in lines of 25.
std::vector<ArmyContent::FormationLayout> formationsFor(int scale) {
    std::vector<ArmyContent::FormationLayout> formations = ArmyContent::gameFormations();
    if (scale == 1) return formations;
    for (ArmyContent::FormationLayout& f : formations) {
        f.numCharacters *= scale;
        f.numLines = f.numCharacters / 25;
    }
    return formations;
}

enum class Kind : uint8_t { Absent, Kinematic, Dynamic };

struct BodyState {
    Kind kind = Kind::Absent;
    Vec3 center{0.f};
    Vec3 velocity{0.f};
};

// Every soldier's body before every step of one fight.
struct Recording {
    std::vector<float> radius, height, mass;
    std::vector<BodyState> states;
    int soldiers = 0;
    int steps = 0;
    const BodyState* step(int s) const { return states.data() + size_t(s) * size_t(soldiers); }
};

// Runs last in every physics step, after the formations have set the velocities.
class Recorder : public engine::Cloneable<Recorder> {
public:
    std::vector<Character*> soldiers;
    Recording* recording = nullptr;

protected:
    void fixedUpdate() override {
        if (!recording) return;
        for (Character* c : soldiers) {
            BodyState s;
            engine::Rigidbody* rb = c->body.get();
            if (c->gameObject()->activeInHierarchy() && rb && rb->isInWorld()) {
                s.kind = rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
                auto* col = c->gameObject()->getComponent<engine::CapsuleCollider>();
                engine::Transform* t = c->transform();
                s.center = t->position() + t->rotation() * col->geometry(t->lossyScale()).center;
                s.velocity = rb->velocity();
            }
            recording->states.push_back(s);
        }
        ++recording->steps;
    }
};

// The game's fight: the armies over a stand-in duel, the fight mode, the effects and a main camera.
class FightScene {
public:
    FightScene(int scale, Recording* recording, bool isFighting = true) {
        engine::Runtime::boot(engine::RuntimeConfig{});
        engine::Time::setFixedDeltaTime(kStep);
        engine::tween::setCapacity(20000, 64);
        game::GameLayers::setUp();
        {
            engine::SceneManager::CreationScope scope(engine::SceneManager::assetScene());
            game::ArmyContent::buildTemplates(library);
        }
        int32_t number = scale == 1 ? 3282050 : std::numeric_limits<int32_t>::max();
        engine::GameObject* tableGo = engine::GameObject::create("CardsMode");
        tableGo->setActive(false);
        engine::GameObject::create("DeckPos", tableGo->transform());
        engine::GameObject::create("DealPos", tableGo->transform());
        auto* table = tableGo->addComponent<game::CardsMode>();
        auto* player = engine::GameObject::create("Player")->addComponent<game::BaseCardsPlayer>();
        player->isPlayer = true;
        auto* ai = engine::GameObject::create("AI")->addComponent<game::BaseCardsPlayer>();
        table->players = {player, ai};
        tableGo->setActive(true);
        table->setEnabled(false);
        player->init(number, ai);
        ai->init(number, player);

        auto formations = formationsFor(scale);
        mine = ArmyContent::createArmy("PlayerArmy", true, library.playerSoldiers, formations)
                   ->getComponent<ArmyController>();
        theirs = ArmyContent::createArmy("AIArmy", false, library.aiSoldiers, formations)
                     ->getComponent<ArmyController>();
        // The game's pools, grown with the armies for the bench-only size.
        // The game makes it after its first scene load; this runtime loads no scene.
        game::IdleCharactersAnim::CreateOnStartup();
        ArmyContent::buildFightObjects(ArmyContent::kKillEffectPool * (scale == 1 ? 1 : scale / 2));
        engine::GameObject* cam = engine::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0.f, 60.f, -80.f});
        cam->addComponent<engine::Camera>();
        engine::GameObject* flow = engine::GameObject::create("GameController");
        flow->setActive(false);
        game::GameController::current = flow->addComponent<game::GameController>();
        game::GameController::GameStarted = true;

        Recorder* recorder =
            recording ? engine::GameObject::create("Recorder")->addComponent<Recorder>() : nullptr;
        engine::Runtime::get().frame();
        // The bench-only army is beyond any 32-bit number: show every soldier.
        for (ArmyController* a : {mine, theirs}) {
            if (scale == 1) continue;
            for (size_t f = 0; f < a->allFormations.size(); ++f) {
                a->formationNumActiveChars[f] = a->formationNumActiveCharsWillBe[f] =
                    a->allFormations[f]->numCharacters;
                a->allFormations[f]->setForceNumActiveCharacters(a->allFormations[f]->numCharacters);
            }
            a->centerCharactersInLine(true);
        }
        for (ArmyController* a : {mine, theirs})
            for (const auto& f : a->allFormations)
                for (const auto& c : f->characters())
                    if (c && c->gameObject()->activeSelf()) soldiers.push_back(c.get());
        if (recorder) {
            recorder->soldiers = soldiers;
            recorder->recording = recording;
            recording->soldiers = int(soldiers.size());
            for (Character* c : soldiers) {
                auto* col = c->gameObject()->getComponent<engine::CapsuleCollider>();
                engine::ColliderGeometry g = col->geometry(c->transform()->lossyScale());
                recording->radius.push_back(g.radius);
                recording->height.push_back(g.height);
                recording->mass.push_back(c->body->mass());
            }
        }
        if (isFighting) game::FightModeController::StartFight();
    }
    ~FightScene() {
        engine::Runtime::shutdown(false);
        engine::ProcessState::reset();
    }
    FightScene(const FightScene&) = delete;
    FightScene& operator=(const FightScene&) = delete;

    void frame() { engine::Runtime::get().frame(); }
    bool isDecided() const { return !mine->hasAliveChars() || !theirs->hasAliveChars(); }
    int deadCount() const {
        int n = 0;
        for (Character* c : soldiers) n += c->isDead ? 1 : 0;
        return n;
    }
    int soldierCount() const { return int(soldiers.size()); }
    // Burst copies made so far (in play or parked in their pools).
    int effectCopies() const {
        int n = 0;
        for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects())
            n += root->name() == "PlayerKillVFX" || root->name() == "AIKillVFX" ? 1 : 0;
        return n;
    }

private:
    game::AssetLibrary library;
    ArmyController* mine = nullptr;
    ArmyController* theirs = nullptr;
    std::vector<Character*> soldiers;
};

btVector3 bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

// The recorded bodies in a plain Bullet world with the settings PhysicsWorld uses. Like the
// engine, it shares one shape per soldier size, keeps the bodies side by side in memory, puts a
// body at its pose before it enters the broadphase, and lets kinematic bodies that did not move
// sleep. It does nothing else: no transforms, no contact events.
class BareFight {
public:
    explicit BareFight(const Recording& r) : rec(r) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        world.setForceUpdateAllAabbs(false);
        world.getSimulationIslandManager()->setSplitIslands(false);
        storage = static_cast<btRigidBody*>(btAlignedAlloc(sizeof(btRigidBody) * size_t(rec.soldiers), 16));
        for (int i = 0; i < rec.soldiers; ++i) {
            btCapsuleShape* shape = shapeFor(rec.radius[size_t(i)], rec.height[size_t(i)]);
            shapeOf.push_back(shape);
            btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape);
            btRigidBody* b = new (storage + i) btRigidBody(info);
            b->setLinearFactor(btVector3(1, 0, 1));
            b->setAngularFactor(btVector3(0, 0, 0));
            b->setGravity(btVector3(0, 0, 0));
            bodies.push_back(b);
        }
        kinds.assign(size_t(rec.soldiers), Kind::Absent);
        moved.assign(size_t(rec.soldiers), false);
    }
    ~BareFight() {
        reset();
        for (btRigidBody* b : bodies) b->~btRigidBody();
        btAlignedFree(storage);
    }
    BareFight(const BareFight&) = delete;
    BareFight& operator=(const BareFight&) = delete;

    void reset() {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (kinds[i] != Kind::Absent) world.removeRigidBody(bodies[i]);
        kinds.assign(bodies.size(), Kind::Absent);
        moved.assign(bodies.size(), false);
    }

    void step(int s) {
        const BodyState* states = rec.step(s);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const BodyState& st = states[i];
            btRigidBody* b = bodies[i];
            if (st.kind == Kind::Absent) {
                if (kinds[i] != Kind::Absent) enter(i, Kind::Absent);
                continue;
            }
            btTransform t(btQuaternion::getIdentity(), bt(st.center));
            if (st.kind != kinds[i]) {
                b->setWorldTransform(t);
                b->setInterpolationWorldTransform(t);
                enter(i, st.kind);
                moved[i] = true;
            } else if (st.kind == Kind::Kinematic) {
                if (t.getOrigin() == b->getWorldTransform().getOrigin()) continue;
                b->setWorldTransform(t);
                if (!b->isActive()) b->forceActivationState(ACTIVE_TAG);
                world.updateSingleAabb(b);
                moved[i] = true;
            } else {
                b->setWorldTransform(t);
                b->setInterpolationWorldTransform(t);
            }
            if (st.kind == Kind::Dynamic) {
                b->setLinearVelocity(bt(st.velocity));
                b->activate();
            }
        }
        world.stepSimulation(kStep, 0, kStep);
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (kinds[i] != Kind::Kinematic) continue;
            btRigidBody* b = bodies[i];
            if (moved[i]) {
                moved[i] = false;
                if (!b->isActive()) b->forceActivationState(ACTIVE_TAG);
            } else if (b->isActive()) {
                b->forceActivationState(ISLAND_SLEEPING);
            }
        }
    }

private:
    void enter(size_t i, Kind kind) {
        btRigidBody* b = bodies[i];
        if (kinds[i] != Kind::Absent) world.removeRigidBody(b);
        kinds[i] = kind;
        if (kind == Kind::Absent) return;
        if (kind == Kind::Kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setMassProps(0.f, btVector3(0, 0, 0));
            world.addRigidBody(b);
            b->forceActivationState(ACTIVE_TAG);
        } else {
            b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            shapeOf[i]->calculateLocalInertia(rec.mass[i], inertia);
            b->setMassProps(rec.mass[i], inertia);
            b->updateInertiaTensor();
            world.addRigidBody(b);
            b->forceActivationState(ACTIVE_TAG);
            b->activate(true);
        }
        b->setLinearFactor(btVector3(1, 0, 1));
        b->setAngularFactor(btVector3(0, 0, 0));
        b->setGravity(btVector3(0, 0, 0));
    }

    btCapsuleShape* shapeFor(float radius, float height) {
        float cylinder = std::max(0.f, height - 2.f * radius);
        for (auto& s : shapes)
            if (s->getRadius() == radius && s->getHalfHeight() * 2.f == cylinder) return s.get();
        shapes.push_back(std::make_unique<btCapsuleShape>(radius, cylinder));
        return shapes.back().get();
    }

    const Recording& rec;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    engine::detail::StaticPairFilter pairFilter;
    engine::detail::DynamicBodySolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCapsuleShape>> shapes;
    std::vector<bool> moved;
    std::vector<btCapsuleShape*> shapeOf;
    btRigidBody* storage = nullptr;
    std::vector<btRigidBody*> bodies;
    std::vector<Kind> kinds;
};

// Nanoseconds per soldier and frame of the game's armies, for the growth counter of Arg 10.
double gamePerSoldierAtScale1 = 0.0;

void BM_FightFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int scale = int(state.range(0));
    Recording recording;
    int frames = 0;
    int recordedDead = 0;
    int effectCopies = 0;
    {
        FightScene run(scale, &recording);
        int after = -1;
        while (frames < kMaxFrames && after < kAfterFrames) {
            run.frame();
            ++frames;
            if (after >= 0 || run.isDecided()) ++after;
        }
        recordedDead = run.deadCount();
        effectCopies = run.effectCopies();
    }
    BareFight bare(recording);

    double gameSeconds = 0, bareSeconds = 0;
    int64_t allocations = 0, steadyAllocations = 0, steadyFrames = 0, quietFrames = 0, maxAllocations = 0;
    int64_t endAllocations = 0;
    int soldiers = 0;
    bool isRepeatable = true;
    // The slowest frame of a fight, from the fight least disturbed by the machine's other load.
    double maxFrame = std::numeric_limits<double>::max();
    double bareMaxStep = std::numeric_limits<double>::max();
    for (auto _ : state) {
        double g = 0;
        double slowest = 0;
        {
            FightScene scene(scale, nullptr);
            soldiers = scene.soldierCount();
            for (int f = 0; f < frames; ++f) {
                int64_t a0 = bench::allocationCount();
                auto t0 = Clock::now();
                scene.frame();
                auto t1 = Clock::now();
                int64_t n = bench::allocationCount() - a0;
                double spent = std::chrono::duration<double>(t1 - t0).count();
                g += spent;
                slowest = std::max(slowest, spent);
                allocations += n;
                maxAllocations = std::max(maxAllocations, n);
                if (scene.isDecided()) {
                    endAllocations += n;
                } else if (f >= kStartUpFrames) {
                    steadyAllocations += n;
                    ++steadyFrames;
                    quietFrames += n == 0 ? 1 : 0;
                }
            }
            isRepeatable = isRepeatable && scene.deadCount() == recordedDead;
        }
        maxFrame = std::min(maxFrame, slowest);
        bare.reset();
        auto b0 = Clock::now();
        double bareSlowest = 0;
        for (int s = 0; s < recording.steps; ++s) {
            auto s0 = Clock::now();
            bare.step(s);
            bareSlowest = std::max(bareSlowest, std::chrono::duration<double>(Clock::now() - s0).count());
        }
        double b = std::chrono::duration<double>(Clock::now() - b0).count();
        bareMaxStep = std::min(bareMaxStep, bareSlowest);
        gameSeconds += g;
        bareSeconds += b;
        state.SetIterationTime(g + b);
    }
    double iterations = double(state.iterations());
    double gameFrame = gameSeconds / iterations / frames;
    double perSoldier = gameFrame / soldiers * 1e9;
    state.counters["soldiers"] = soldiers;
    state.counters["frames"] = frames;
    state.counters["dead"] = recordedDead;
    state.counters["effect_copies"] = effectCopies;
    state.counters["repeatable"] = isRepeatable ? 1 : 0;
    state.counters["game_frame_us"] = gameFrame * 1e6;
    state.counters["max_frame_ms"] = maxFrame * 1e3;
    state.counters["bare_max_step_ms"] = bareMaxStep * 1e3;
    state.counters["bare_step_us"] = bareSeconds / iterations / recording.steps * 1e6;
    state.counters["ratio"] = (gameSeconds / frames) / (bareSeconds / recording.steps);
    state.counters["game_per_soldier_ns"] = perSoldier;
    if (scale == 1) gamePerSoldierAtScale1 = perSoldier;
    if (scale != 1 && gamePerSoldierAtScale1 > 0)
        state.counters["per_soldier_growth"] = perSoldier / gamePerSoldierAtScale1;
    state.counters["allocs_per_frame"] = double(allocations) / iterations / frames;
    state.counters["allocs_per_steady_frame"] =
        double(steadyAllocations) / double(std::max<int64_t>(1, steadyFrames));
    state.counters["steady_frames_without_allocs"] =
        double(quietFrames) / double(std::max<int64_t>(1, steadyFrames));
    state.counters["allocs_max_frame"] = double(maxAllocations);
    state.counters["allocs_after_decision"] = double(endAllocations) / iterations;
}

// The duel's frames before the fight: both full armies stand and breathe.
void BM_IdleFrame(benchmark::State& state) {
    FightScene scene(int(state.range(0)), nullptr, false);
    for (int i = 0; i < 30; ++i) scene.frame();
    int64_t allocations = 0;
    for (auto _ : state) {
        int64_t a0 = bench::allocationCount();
        scene.frame();
        allocations += bench::allocationCount() - a0;
    }
    state.counters["soldiers"] = scene.soldierCount();
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}

BENCHMARK(BM_IdleFrame)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightFrame)->Arg(1)->Arg(10)->Arg(20)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
