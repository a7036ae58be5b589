#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/ParticleSystem.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace CarFX {

// Sits on the exhaust's particle system and shortens the particles' life as
// the car speeds up: while active, every frame the start lifetime is
// 0.1 - 0.08 x t seconds with t = (speed - 1) / 199 clamped to 0..1 (0.1 s at
// a speed of 1 or less, 0.02 s at 200 or more). Inactive until
// SetActivity(true); SetActivity(false) keeps the last lifetime. A speed that
// is not a finite number keeps the last lifetime too, with one logged error
// until the speed is a number again.
class ExhaustParticleSetter : public Engine::Component {
public:
    static constexpr const char* NO_PARTICLES_ERROR = "ExhaustParticleSetter has no particle system on its object";
    static constexpr const char* NO_SPEED_ERROR = "ExhaustParticleSetter has no car speed";
    static constexpr const char* BAD_SPEED_ERROR =
        "ExhaustParticleSetter: a car speed that is not a finite number is ignored";

    // The car's current forward speed.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::FloatRef> CarSpeed;

    void SetActivity(bool activity) { _isActive = activity; }
    // Particles per second born by the exhaust.
    void SetRateOverTime(int rate);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    // The emission and main settings: both live on the particle system itself.
    Engine::Handle<Engine::ParticleSystem> _emission;
    Engine::Handle<Engine::ParticleSystem> _particleMain;
    bool _isActive = false;
    // A bad speed has been reported and has not turned good since.
    bool _badSpeedReported = false;
};

}  // namespace CarFX
