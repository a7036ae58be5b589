/*
 * Simulates particles frame by frame: OnFrame passes the time step to Advance, which ages and
 * moves the living ones, drops the expired, then emits new ones through EmitAt. Two flags steer
 * it: _emitting says whether the cycle still produces, _playing whether Advance has work to do, so
 * after a Stop that does not clear, the rest live out before ReportStop runs. Fractions of a
 * particle owed by time or distance are carried between frames as credits. Random numbers come
 * from one seeded generator, so reordering the draws changes the effect.
 */
#include "Engine/Render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/MathUtil.h"

namespace Engine {
namespace {

// A looping cycle shorter than this is read as this long (a cycle of 0 would never end).
constexpr float MIN_DURATION = 0.05f;
constexpr float GRAVITY = 9.81f;
// More cycles than this in one frame are dropped (a frame far longer than the cycle).
constexpr int MAX_CYCLES_PER_FRAME = 1000;
constexpr long long MAX_PARTICLES_PER_FRAME = 1 << 20;

}  // namespace

float ParticleSystem::Draw(ParticleRange r) {
    const double u = static_cast<double>(_random()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(r.Min + (static_cast<double>(r.Max) - r.Min) * u);
}

void ParticleSystem::Play() {
    if (_emitting) return;
    // Restarting while old particles still live keeps the random sequence going; a start from rest
    // reseeds it, so the effect repeats.
    if (!_playing) {
        _random.seed(RandomSeed);
        _warnedFull = false;
    }
    _playing = true;
    _emitting = true;
    _time = 0.0f;
    _timeCredit = 0.0f;
    _distanceCredit = 0.0f;
    _lastPosition = GetTransform().Position();
}

// _playing stays set, so the next Advance that finds no particles left reports the stop.
void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    _playing = true;
    const Vector3 here = GetTransform().Position();
    EmitAt(count, here, here);
}

void ParticleSystem::EmitAt(int count, Vector3 fromWorld, Vector3 toWorld) {
    const int room = std::max(0, MaxParticles - ParticleCount());
    // With MaxParticles 100 and 95 alive, 20 asked for become 5; the warning is given once until a
    // start from rest.
    if (count > room) {
        if (!_warnedFull) Log::Warning(TOO_MANY_PARTICLES_WARNING, this);
        _warnedFull = true;
        count = room;
    }
    const Transform& t = GetTransform();
    for (int k = 0; k < count; ++k) {
        // Four particles land at 0.25, 0.5, 0.75 and 1 of the way; the start is left out, as the
        // previous frame's path ended there.
        const float along = static_cast<float>(k + 1) / static_cast<float>(count);
        const Vector3 origin = Vector3::LerpUnclamped(fromWorld, toWorld, along);
        // A uniform direction: height and angle about the y axis.
        const float y = Draw({-1.0f, 1.0f});
        const float angle = Draw({0.0f, 2.0f * Math::PI});
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const Vector3 dir(ring * std::cos(angle), y, ring * std::sin(angle));
        Particle p;
        p.Lifetime = Draw(StartLifetime);
        const float speed = Draw(StartSpeed);
        p.Size = Draw(StartSize);
        p.Tint = StartColor;
        const Vector3 worldPos = origin + dir * ShapeRadius;
        const Vector3 worldVel = dir * speed;
        if (SimulationSpace == ParticleSpace::World) {
            p.Position = worldPos;
            p.Velocity = worldVel;
        } else {
            p.Position = t.InverseTransformPoint(worldPos);
            p.Velocity = t.InverseTransformDirection(worldVel);
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Advance(float dt) {
    if (!_playing) return;
    // Written as a negation so that NaN becomes 0 too, along with negative steps.
    if (!(dt >= 0.0f)) dt = 0.0f;
    const Transform& t = GetTransform();

    // Aging and motion.
    const Vector3 fall = (SimulationSpace == ParticleSpace::World ? Vector3::Down() : t.InverseTransformDirection(Vector3::Down())) *
                         (GRAVITY * GravityModifier * dt);
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity += fall;
        p.Position += p.Velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.Age >= p.Lifetime; }),
                     _particles.end());

    const Vector3 here = t.Position();
    if (_emitting) {
        const float cycle = std::max(Duration, MIN_DURATION);
        float remaining = dt;
        long long bursts = 0;
        // Splits the step at cycle ends: with a cycle of 1, _time 0.8 and dt 0.5, the first pass
        // covers 0.8 to 1 and the second 0 to 0.3.
        for (int guard = 0; guard < MAX_CYCLES_PER_FRAME; ++guard) {
            const float left = cycle - _time;
            const bool reachesEnd = remaining >= left;
            const float segment = reachesEnd ? left : remaining;
            const float from = _time, to = reachesEnd ? cycle : _time + segment;
            if (EmissionEnabled) {
                _timeCredit += std::max(0.0f, RateOverTime) * segment;
                for (const ParticleBurst& b : Bursts) {
                    // The end is excluded, so a burst exactly on a frame's boundary fires in the
                    // next frame and not twice; one at or past the cycle's length does not fire.
                    if (b.Time >= from && b.Time < to) bursts += std::max(0, b.Count);
                }
            }
            remaining -= segment;
            if (!reachesEnd) {
                _time = to;
                break;
            }
            if (!Looping) {
                _time = cycle;
                _emitting = false;
                break;
            }
            _time = 0.0f;
            if (remaining <= 0.0f) break;
        }
        if (EmissionEnabled) {
            // At 10 per second a step of 0.25 makes 2.5: two are emitted and 0.5 stays for the
            // next frame.
            const float whole = std::floor(_timeCredit);
            _timeCredit -= whole;
            EmitAt(static_cast<int>(std::min<long long>(Math::CheckedToInt(whole) + bursts, MAX_PARTICLES_PER_FRAME)), here, here);
            if (RateOverDistance > 0.0f) {
                _distanceCredit += Vector3::Distance(_lastPosition, here) * RateOverDistance;
                const float laid = std::floor(_distanceCredit);
                _distanceCredit -= laid;
                EmitAt(Math::CheckedToInt(laid), _lastPosition, here);
            }
        }
    }
    // Updated even while nothing is emitted, so turning emission on later does not fill the whole
    // path travelled meanwhile.
    _lastPosition = here;

    if (!_emitting && _particles.empty()) {
        // Cleared before the report, so a listener may call Play again; the report comes last
        // because it can disable or destroy the object.
        _playing = false;
        ReportStop();
    }
}

void ParticleSystem::ReportStop() {
    ++_stopCount;
    switch (StopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: Object().SetActive(false); break;
        case ParticleStopAction::Destroy: Application::Current().Destroy(&Object()); break;
        case ParticleStopAction::Callback: {
            // Collected as handles first, since a callback may add or destroy components; each is
            // checked again right before its call.
            std::vector<Handle<Component>> listeners;
            for (const auto& c : Object().Components()) {
                if (dynamic_cast<ParticleStopListener*>(c.get())) listeners.emplace_back(c.get());
            }
            for (const Handle<Component>& h : listeners) {
                Component* c = h.Get();
                if (!c || !c->Enabled() || c->PendingDestroy()) continue;
                Application::Guard(c, [c] { dynamic_cast<ParticleStopListener*>(c)->OnParticleSystemStopped(); });
            }
            break;
        }
    }
}

void ParticleSystem::OnEnable() {
    _lastPosition = GetTransform().Position();
    if (PlayOnEnable) Play();
}

// Ends playback without ReportStop, so the stop action does not run; the next Play reseeds.
void ParticleSystem::OnDisable() {
    _particles.clear();
    _playing = false;
    _emitting = false;
}

void ParticleSystem::OnFrame() { Advance(UseUnscaledTime ? Engine::Time::RealDelta() : Engine::Time::Delta()); }

}  // namespace Engine
