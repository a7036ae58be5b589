/*
 * Simulates particles released in timed bursts. Play clears the state and starts the clock; each
 * frame then fires the bursts that are due, moves the particles, reports arrivals and finally
 * checks for the end. Particles fly outward and slow down until, if there is a target, they are
 * pulled to it. The run finishes once the bursts have all fired and no particle is left.
 */
#include "Engine/Services/UiParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/MathUtil.h"

namespace Engine {

void UiParticleEmitter::SetBurst(int index, ParticleBurst burst) {
    if (index < 0) return;
    burst.Count = std::max(burst.Count, 0);
    const auto i = static_cast<std::size_t>(index);
    // Setting index 2 on an empty list makes three bursts, the first two default-built.
    if (Bursts.size() <= i) Bursts.resize(i + 1);
    Bursts[i] = burst;
}

void UiParticleEmitter::Play() {
    _particles.clear();
    _fired.assign(Bursts.size(), false);
    _time = 0;
    _emitted = 0;
    _arrived = 0;
    _playing = true;
}

void UiParticleEmitter::Stop() {
    _particles.clear();
    _playing = false;
}

void UiParticleEmitter::Emit(int count) {
    const Vector3 origin = GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        const float angle = Random::Range(0.0f, 360.0f) * Math::Deg2Rad;
        const float speed = StartSpeed * Random::Range(0.5f, 1.0f);
        _particles.push_back({origin, Vector3{std::cos(angle), std::sin(angle), 0} * speed, 0});
    }
    _emitted += count;
}

void UiParticleEmitter::OnFrame() {
    if (!_playing) return;
    const float dt = UseRealTime ? Time::RealDelta() : Time::Delta();
    _time += dt;
    // Bursts added after Play fire too, at their time.
    if (_fired.size() < Bursts.size()) _fired.resize(Bursts.size(), false);
    for (std::size_t i = 0; i < Bursts.size(); ++i) {
        if (!_fired[i] && Bursts[i].Time <= _time) {
            _fired[i] = true;
            Emit(std::max(Bursts[i].Count, 0));
        }
    }

    const Transform* target = _attractor.Get();
    const Vector3 goal = target ? target->Position() : Vector3{};
    // With Drag 2 and a 0.1 s frame, velocity is multiplied by 0.8; the floor of 0 stops a long
    // frame from reversing it.
    const float damping = std::max(0.0f, 1.0f - Drag * dt);
    int arrivedNow = 0;
    std::erase_if(_particles, [&](Particle& p) {
        p.Age += dt;
        if (target && p.Age >= AttractDelay) {
            p.Position = Vector3::MoveTowards(p.Position, goal, AttractSpeed * dt);
            if (Vector3::Distance(p.Position, goal) <= ArriveDistance) {
                ++arrivedNow;
                return true;
            }
            return false;
        }
        p.Position += p.Velocity * dt;
        p.Velocity *= damping;
        // With a target, age alone does not remove a particle: it stays until it arrives.
        return !target && p.Age >= Lifetime;
    });

    // Listeners run after the erase, since one that calls Play, Stop or Emit would change the list
    // while it is being walked.
    for (int i = 0; i < arrivedNow; ++i) {
        ++_arrived;
        OnParticleArrived.Invoke();
    }
    const bool allFired = std::all_of(_fired.begin(), _fired.end(), [](bool f) { return f; });
    // The playing flag is tested again because a listener may have called Stop, which must not
    // raise OnFinished.
    if (_playing && allFired && _particles.empty()) {
        _playing = false;
        OnFinished.Invoke();
    }
}

}  // namespace Engine
