#pragma once
#include "Engine/Render/ParticleBurst.h"
#include <cstdint>
#include <random>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

// What a particle system does once it has stopped (stopped emitting and its
// last particle has died).
enum class ParticleStopAction {
    None,
    Disable,   // deactivates its object
    Destroy,   // destroys its object
    Callback,  // calls OnParticleSystemStopped on the object's listening components
};

enum class ParticleSpace { Local, World };

// A component that wants to hear when the particle system on its object has
// stopped (stop action Callback) implements this.
class ParticleStopListener {
public:
    virtual ~ParticleStopListener() = default;
    virtual void OnParticleSystemStopped() = 0;
};

// A number drawn uniformly from Min..Max (both ends) for each particle; a
// single number is a range of one value.
struct ParticleRange {
    float Min = 0.0f;
    float Max = 0.0f;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : Min(value), Max(value) {}  // NOLINT: implicit by design
    constexpr ParticleRange(float min, float max) : Min(min), Max(max) {}
};

struct Particle {
    Vector3 Position;  // in the system's simulation space
    Vector3 Velocity;
    float Age = 0.0f;
    float Lifetime = 0.0f;
    float Size = 1.0f;
    Color Tint = Color::White();
};

// Particles simulated on game time (or real time with UseUnscaledTime) in the
// per-frame stage, deterministically: the system draws from its own random
// source, seeded with RandomSeed whenever it starts from a stop.
//
// A frame of a playing system: its particles age by the frame's delta, move,
// and those whose age reached their lifetime die; then, while emitting, the
// playback time advances and new particles are born: RateOverTime per second,
// RateOverDistance per unit the object moved since the last frame (laid along
// that path), and the bursts whose time was reached. A non-looping system
// stops emitting at Duration; a looping one starts its next cycle. Particles
// are born at the object's position (plus a random point on a sphere of
// ShapeRadius), moving away from it at their start speed, and never number
// more than MaxParticles.
//
// A system that is not emitting and has no particle left has stopped: in the
// frame it is found so, its StopAction runs (once per play). Switching the
// component or its object off clears it without a stop report; switching it
// on plays it from the start when PlayOnEnable is set.
class ParticleSystem : public Renderer {
public:
    static constexpr const char* TOO_MANY_PARTICLES_WARNING =
        "ParticleSystem: MaxParticles reached; further particles are not born";

    ParticleSystem() = default;
    ~ParticleSystem() override = default;

    // Main settings.
    float Duration = 5.0f;
    bool Looping = true;
    bool PlayOnEnable = true;
    ParticleRange StartLifetime{5.0f};
    ParticleRange StartSpeed{5.0f};
    ParticleRange StartSize{1.0f};
    Color StartColor = Color::White();
    float GravityModifier = 0.0f;
    ParticleSpace SimulationSpace = ParticleSpace::Local;
    int MaxParticles = 1000;
    ParticleStopAction StopAction = ParticleStopAction::None;
    bool UseUnscaledTime = false;
    std::uint32_t RandomSeed = 1;
    // Emission.
    bool EmissionEnabled = true;
    float RateOverTime = 10.0f;
    float RateOverDistance = 0.0f;
    std::vector<ParticleBurst> Bursts;
    // Shape: a sphere about the object.
    float ShapeRadius = 0.0f;

    // Starts emitting from playback time 0 (particles still alive are kept);
    // nothing when it already emits.
    void Play();
    // Stops emitting; with clear its particles go at once. The stop is
    // reported in the frame that finds the system stopped.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Births `count` particles now (also while stopped; they age from the next frame).
    void Emit(int count);

    bool IsPlaying() const { return _playing; }  // from Play until stopped
    bool IsEmitting() const { return _emitting; }
    bool IsStopped() const { return !_playing; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    float PlaybackTime() const { return _time; }
    const std::vector<Particle>& Particles() const { return _particles; }
    // How many times the stop action has run.
    int StopCount() const { return _stopCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Advance(float dt);
    void EmitAt(int count, Vector3 fromWorld, Vector3 toWorld);
    void ReportStop();
    float Draw(ParticleRange r);

    std::vector<Particle> _particles;
    std::mt19937 _random{1u};
    bool _playing = false;
    bool _emitting = false;
    bool _warnedFull = false;
    float _time = 0.0f;
    float _timeCredit = 0.0f;
    float _distanceCredit = 0.0f;
    Vector3 _lastPosition;
    int _stopCount = 0;
};

}  // namespace Engine
