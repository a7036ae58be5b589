/*
 * Bursts the wall's fracture object with a force scaled by the published car speed.
 */
#include "Scripts/CrashableObjects/Wall.h"

#include <cmath>

#include "Engine/Core/Log.h"

namespace CrashableObjects {

void Wall::OnCrash() {
    Vostrel::Scripts::Utilities::FractureObject* fracture = FractureObjectRef.Get();
    if (!fracture) {
        Engine::Log::Error(NO_FRACTURE_ERROR, this);
        return;
    }
    float force = PublishedSpeed() * FracturePower;
    // PublishedSpeed is already finite, so this catches a bad FracturePower or an overflowing
    // product; the wall still bursts, with force 0.
    if (!std::isfinite(force)) {
        Engine::Log::Error(BAD_FORCE_ERROR, this);
        force = 0.0f;
    }
    Engine::Vector3 origin = GetTransform().Position();
    origin.y = 0.0f;
    fracture->Explode(origin, force, EXPLOSION_RADIUS);
}

}  // namespace CrashableObjects
