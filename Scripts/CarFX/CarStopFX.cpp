/*
 * Subscribes StartStopFX to the car's stop while enabled and turns each call into a three-step
 * local rotation scaled by the duration it receives.
 */
#include "Scripts/CarFX/CarStopFX.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"

namespace CarFX {

void CarStopFX::OnEnable() {
    CarSystem::CarController* car = CarControllerAccess.Get();
    if (!car) {
        Engine::Log::Error(NO_CAR_ERROR, this);
        return;
    }
    car->OnCarStopped.Add(this, &CarStopFX::StartStopFX);
    // OnDisable unsubscribes from this car, even if CarControllerAccess has changed since.
    _listening = car;
}

void CarStopFX::OnDisable() {
    if (CarSystem::CarController* car = _listening.Get()) car->OnCarStopped.Remove(this, &CarStopFX::StartStopFX);
    _listening = nullptr;
}

void CarStopFX::StartStopFX(float duration) {
    Engine::Transform& t = GetTransform();
    Engine::SequenceHandle sequence = Engine::Tweens::Sequence();
    // The shares 0.6, 0.25 and 0.15 add up to 1, so the pitch is level again just as `duration`
    // runs out.
    sequence.Append(Engine::Tweens::RotateLocal(t, {3.5f, 0.0f, 0.0f}, 0.6f * duration).SetEase(Engine::Ease::OutQuad))
        .Append(Engine::Tweens::RotateLocal(t, {-1.0f, 0.0f, 0.0f}, 0.25f * duration).SetEase(Engine::Ease::OutQuad))
        .Append(Engine::Tweens::RotateLocal(t, {0.0f, 0.0f, 0.0f}, 0.15f * duration).SetEase(Engine::Ease::InQuad))
        .BindTo(&t);
}

}  // namespace CarFX
