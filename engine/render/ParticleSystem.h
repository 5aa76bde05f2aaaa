// ParticleSystem: a small CPU emitter simulated in the frame's update step with the
// engine's Random. Particles live in world space: moving the emitter leaves the emitted
// ones where they are.
//
// A system plays for `duration` seconds, emitting `burstCount` particles at the start of
// each cycle and `rateOverTime` per second; a looping one starts a new cycle after each, a
// one-shot one stops emitting. It is alive while it emits or has living particles, so a
// one-shot burst that has played out and whose particles died is not.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/OrderedRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {

// A value drawn uniformly from [min, max] for each particle.
struct FloatRange {
    float min = 0.f;
    float max = 0.f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float pick() const;
};

// A colour blended between two ends by a uniform draw for each particle.
struct ColorRange {
    Color min = Color::white();
    Color max = Color::white();

    constexpr ColorRange() = default;
    constexpr ColorRange(Color value) : min(value), max(value) {}
    constexpr ColorRange(Color a, Color b) : min(a), max(b) {}
    Color pick() const;
};

struct Particle {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float size = 1.f;
    Color color = Color::white();
    float age = 0.f;
    float lifetime = 1.f;
    // 0 when emitted, 1 when it dies.
    float normalizedAge() const { return lifetime > 0.f ? age / lifetime : 1.f; }
};

// Sphere: from inside a ball of `shapeRadius`, outwards. Cone: along the emitter's forward,
// spread up to `shapeAngle` degrees, from a disc of `shapeRadius`.
enum class ParticleShape { Sphere, Cone };

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    // Every enabled particle system of an active object, in the order they were enabled.
    static const std::vector<ParticleSystem*>& allParticleSystems();

    // Authored settings; changes apply to particles emitted afterwards.
    float duration = 5.f;
    bool isLooping = true;
    // Plays when the object becomes active (unless it is playing already).
    bool isPlayOnAwake = true;
    FloatRange startLifetime{5.f};
    FloatRange startSpeed{5.f};
    FloatRange startSize{1.f};
    ColorRange startColor;
    // Multiplies the 9.81 m/s² pull along -y.
    float gravityModifier = 0.f;
    float rateOverTime = 10.f;
    int burstCount = 0;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.f;
    float shapeAngle = 25.f;
    // Runs on unscaled time, unaffected by Time::timeScale.
    bool isUnscaledTime = false;
    // Drawn as camera-facing quads with this material; null draws them unlit in their colour.
    std::shared_ptr<Material> material;

    // Starts emitting from the start of a cycle, unless it is emitting already. With
    // children: also every particle system below this object, inactive ones included.
    void play(bool withChildren = true);
    // Stops emitting; the particles live out their lifetime unless asked to clear.
    void stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every particle; emitting goes on.
    void clear(bool withChildren = true);
    // Emitting or with living particles. Children count only while active in the hierarchy.
    bool isAlive(bool withChildren = true) const;

    // From play() until stopped, or until a one-shot cycle ended and its particles died.
    bool isPlaying() const { return state.isPlaying; }
    bool isEmitting() const { return state.isEmitting; }
    bool isStopped() const { return !state.isPlaying && state.particles.empty(); }
    // Seconds into the current cycle.
    float time() const { return state.cycleTime; }
    int particleCount() const { return int(state.particles.size()); }
    const std::vector<Particle>& particles() const { return state.particles; }

    // Emits `count` particles now, whether playing or not.
    void emit(int count);
    // Advances this system alone by `dt` seconds (the frame does this for active systems).
    void simulate(float dt);

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // Calls f on this system, or with children on every system below this object as well.
    template <class F>
    void forEachWithChildren(bool withChildren, F&& f);
    bool isSelfAlive() const { return state.isEmitting || !state.particles.empty(); }

    // Playback state. A copy of a system (instantiate) starts afresh, without the particles.
    struct Playback {
        std::vector<Particle> particles;
        float cycleTime = 0.f;
        float emissionDebt = 0.f;
        bool isPlaying = false;
        bool isEmitting = false;
        bool isBurstDue = false;

        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) = delete;
    };
    Playback state;
    RegistrySlot registrySlot;
};

}  // namespace engine
