/*
 * Feeds the car's speed into the exhaust particles' lifetime on active frames and sets their birth
 * rate on request. Both handles refer to the one particle system looked up at creation.
 */
#include "Scripts/CarFX/ExhaustParticleSetter.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"

namespace CarFX {

void ExhaustParticleSetter::OnCreate() {
    Engine::ParticleSystem* particles = Object().GetComponent<Engine::ParticleSystem>();
    if (!particles) Engine::Log::Error(NO_PARTICLES_ERROR, this);
    _emission = particles;
    _particleMain = particles;
    if (!CarSpeed.Get()) Engine::Log::Error(NO_SPEED_ERROR, this);
}

void ExhaustParticleSetter::SetRateOverTime(int rate) {
    if (Engine::ParticleSystem* emission = _emission.Get()) emission->RateOverTime = static_cast<float>(rate);
}

void ExhaustParticleSetter::OnFrame() {
    if (!_isActive) return;
    Engine::ParticleSystem* main = _particleMain.Get();
    const auto* speed = CarSpeed.Get();
    if (!main || !speed) return;
    const float value = speed->Value();
    // Tested before the clamp, because std::clamp passes NaN through into the lifetime.
    if (!std::isfinite(value)) {
        if (!_badSpeedReported) Engine::Log::Error(BAD_SPEED_ERROR, this);
        _badSpeedReported = true;
        return;
    }
    _badSpeedReported = false;
    // A speed of 100.5 gives t = 99.5 / 199 = 0.5 and a lifetime of 0.06 s.
    const float t = std::clamp((value - 1.0f) / 199.0f, 0.0f, 1.0f);
    main->StartLifetime = Engine::ParticleRange(0.1f - 0.08f * t);
}

}  // namespace CarFX
