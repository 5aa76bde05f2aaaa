/*
 * Simulates particles on the CPU. update() passes a time step to simulate(), which ages and moves
 * the living particles, drops the expired ones and then calls emit() for bursts and steady
 * emission. play() and stop() only set flags and counters in the state that simulate() reads, for
 * this system or also for those below its object. Emission can end before the last particle dies,
 * which is why isEmitting and isPlaying are separate.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;

OrderedRegistry<ParticleSystem> enabledSystems;
ProcessState::Registrar resetSystems([] { enabledSystems.clear(); });
}  // namespace

float FloatRange::pick() const {
    // Equal ends return at once and use up no random number.
    return min == max ? min : Random::range(min, max);
}

Color ColorRange::pick() const {
    // One random value blends the whole colour, so results lie on the line from min to max.
    return min == max ? min : math::lerp(min, max, Random::value());
}

const std::vector<ParticleSystem*>& ParticleSystem::allParticleSystems() {
    return enabledSystems.list();
}

void ParticleSystem::onEnable() {
    enabledSystems.add(this, registrySlot);
    if (isPlayOnAwake && !state.isEmitting) play(false);
}

void ParticleSystem::onDisable() {
    enabledSystems.remove(this, registrySlot);
}

void ParticleSystem::update() {
    simulate(isUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Playing, stopping and clearing run no hooks, so the systems are visited in place.
template <class F>
void ParticleSystem::forEachWithChildren(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(this);
        return;
    }
    gameObject()->forEachComponentInChildren<ParticleSystem>(true, f);
}

void ParticleSystem::play(bool withChildren) {
    forEachWithChildren(withChildren, [](ParticleSystem* ps) {
        // A system that is already emitting is left alone, so play() does not restart its cycle.
        // One that has stopped but still has particles starts again and keeps them.
        if (ps->state.isEmitting) return;
        ps->state.isPlaying = ps->state.isEmitting = true;
        // Room for a burst and a lifetime of steady emission, so a playing system does not
        // grow its buffer frame by frame.
        int expected = ps->burstCount + int(std::ceil(ps->rateOverTime * ps->startLifetime.max)) + 1;
        // A burst of 10 with 20 per second and lifetimes up to 1.5 seconds expects 10 + 30 + 1 =
        // 41 particles, capped at maxParticles.
        size_t room = size_t(std::clamp(expected, 0, ps->maxParticles));
        if (ps->state.particles.capacity() < room) ps->state.particles.reserve(room);
        ps->state.cycleTime = 0.f;
        ps->state.emissionDebt = 0.f;
        ps->state.isBurstDue = true;
    });
}

void ParticleSystem::stop(bool withChildren, ParticleStopBehavior behavior) {
    forEachWithChildren(withChildren, [behavior](ParticleSystem* ps) {
        ps->state.isPlaying = ps->state.isEmitting = false;
        // Cancels a burst that was still waiting. Unless they are cleared, living particles carry
        // on, as simulate() runs until the list is empty.
        ps->state.isBurstDue = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->state.particles.clear();
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEachWithChildren(withChildren, [](ParticleSystem* ps) { ps->state.particles.clear(); });
}

bool ParticleSystem::isAlive(bool withChildren) const {
    if (isSelfAlive()) return true;
    if (!withChildren || !gameObject()) return false;
    bool isAny = false;
    // Passes false where play() and stop() pass true, so inactive children do not count.
    gameObject()->forEachComponentInChildren<ParticleSystem>(
        false, [&](const ParticleSystem* ps) { isAny = isAny || ps->isSelfAlive(); });
    return isAny;
}

void ParticleSystem::emit(int count) {
    const Transform* t = transform();
    Vec3 origin = t ? t->position() : Vec3(0.f);
    Quat rotation = t ? t->rotation() : math::identity();
    // At the limit the count becomes zero or less and the loop does not run.
    count = std::min(count, maxParticles - int(state.particles.size()));
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec3 direction;
        if (shape == ParticleShape::Sphere) {
            Vec3 offset = Random::insideUnitSphere() * shapeRadius;
            p.position = origin + offset;
            // An offset of almost no length, as with a radius of 0, has no usable direction, so a
            // random one is taken.
            direction =
                math::sqrMagnitude(offset) > 1e-12f ? math::normalized(offset) : Random::onUnitSphere();
        } else {
            float spread = Random::range(0.f, shapeAngle) * math::kDeg2Rad;
            float around = Random::range(0.f, 2.f * math::kPi);
            // The square root spreads particles evenly over the disc, since area grows with the
            // square of the radius: a random 0.25 lands at half the radius, which encloses a
            // quarter of the area.
            float radial = shapeRadius * std::sqrt(Random::value());
            Vec3 local(std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around),
                       std::cos(spread));
            // The angle `around` sets both the place on the disc and the tilt, so particles lean
            // outwards from the local +z axis.
            p.position = origin + rotation * Vec3(radial * std::cos(around), radial * std::sin(around), 0.f);
            direction = rotation * local;
        }
        p.velocity = direction * startSpeed.pick();
        p.lifetime = startLifetime.pick();
        p.size = startSize.pick();
        p.color = startColor.pick();
        state.particles.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (!state.isEmitting && state.particles.empty()) {
        state.isPlaying = false;
        return;
    }
    Vec3 pull(0.f, -kGravity * gravityModifier * dt, 0.f);
    for (Particle& p : state.particles) {
        p.age += dt;
        p.velocity += pull;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so new particles start at age 0 and are first moved in the next step.
    std::erase_if(state.particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (state.isEmitting) {
        if (state.isBurstDue) {
            state.isBurstDue = false;
            emit(burstCount);
        }
        // Steady emission stops at the end of the cycle: with duration 1, cycleTime 0.95 and dt
        // 0.1, only 0.05 counts.
        float step = std::min(dt, std::max(0.f, duration - state.cycleTime));
        state.emissionDebt += rateOverTime * step;
        // Whole particles are emitted and the fraction is carried over. At 10 per second and steps
        // of 0.016 the debt grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps
        // 0.12.
        int due = int(state.emissionDebt);
        state.emissionDebt -= float(due);
        emit(due);
        state.cycleTime += dt;
        if (state.cycleTime >= duration) {
            // A duration of 0 would make fmod return NaN, so such a system gives its burst and
            // ends even when looping.
            if (isLooping && duration > 0.f) {
                // Keeps the overshoot, so 1.05 of 1 continues at 0.05 and loops do not drift. The
                // new cycle's burst comes in the next step.
                state.cycleTime = std::fmod(state.cycleTime, duration);
                state.isBurstDue = true;
            } else {
                state.isEmitting = false;
            }
        }
    }
    if (!state.isEmitting && state.particles.empty()) state.isPlaying = false;
}

}  // namespace engine
