#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/ParticleSystem.h"

namespace Vostrel::Scripts::Utilities {

// Gives a particle effect lent by the object pool back to the pool: when its
// particle system reports that it has stopped (ParticleStop; the system's stop
// action must be Callback), or Time seconds of real time after each enabling
// (TimeAfterSpawn). A timed return belongs to the lend it was started for:
// when the effect was given back (and maybe lent again) before it fires, it
// does nothing.
class ParticleDespawner : public Engine::Component, public Engine::ParticleStopListener {
public:
    enum class StopType { ParticleStop = 0, TimeAfterSpawn = 1 };

    static constexpr const char* NO_STOP_REPORT_WARNING =
        "ParticleDespawner: the particle system does not report its stop (its stop action is not Callback); the effect "
        "is never given back";

    ParticleDespawner() = default;
    ~ParticleDespawner() override = default;

    StopType DespawnOn = StopType::ParticleStop;
    float Time = 0.0f;

    void OnParticleSystemStopped() override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    bool IsStopActionSetToCallback();

    Engine::Handle<Engine::ParticleSystem> _ps;
};

}  // namespace Vostrel::Scripts::Utilities
