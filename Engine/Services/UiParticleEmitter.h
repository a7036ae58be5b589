#pragma once
#include "Engine/Render/ParticleBurst.h"
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// Small icons of the screen-space UI that burst out of the emitter and fly to
// an attractor. Playing starts when the emitter is enabled (or by Play): each
// burst, once its time has come, puts Count particles at the emitter's world
// position, each thrown outward in the screen plane (x, y) in a random
// direction at 0.5..1 of StartSpeed, slowed by Drag. After AttractDelay
// seconds a particle heads for the attractor target's world position at
// AttractSpeed and arrives within ArriveDistance of it (OnParticleArrived runs
// per particle). Without a target a particle ends after Lifetime seconds.
// When every burst has fired and no particle is left, OnFinished runs once.
// Real time unless UseRealTime is cleared; directions come from the
// application's seeded random source.
class UiParticleEmitter : public Component {
public:
    struct Particle {
        Vector3 Position;
        Vector3 Velocity;
        float Age = 0;
    };

    std::vector<ParticleBurst> Bursts{ParticleBurst{0, 10}};
    float StartSpeed = 400;
    float Drag = 5;
    float AttractDelay = 0.35f;
    float AttractSpeed = 2000;
    float ArriveDistance = 10;
    float Lifetime = 2;
    bool UseRealTime = true;
    ResponseList OnParticleArrived;
    ResponseList OnFinished;

    Transform* AttractorTarget() const { return _attractor.Get(); }
    void SetAttractorTarget(Transform* target) { _attractor = target; }

    // Sets burst `index`, adding empty bursts before it when the list is
    // shorter; a negative count counts as 0.
    void SetBurst(int index, ParticleBurst burst);

    // Starts again from time 0 with no particles.
    void Play();
    // Drops every particle and fires nothing more (OnFinished does not run).
    void Stop();
    bool IsPlaying() const { return _playing; }

    const std::vector<Particle>& Particles() const { return _particles; }
    int EmittedCount() const { return _emitted; }
    int ArrivedCount() const { return _arrived; }

protected:
    void OnEnable() override { Play(); }
    void OnFrame() override;

private:
    void Emit(int count);

    Handle<Transform> _attractor;
    std::vector<Particle> _particles;
    std::vector<bool> _fired;
    float _time = 0;
    bool _playing = false;
    int _emitted = 0;
    int _arrived = 0;
};

}  // namespace Engine
