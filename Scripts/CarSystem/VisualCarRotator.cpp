/*
 * Turns its object about the y axis by horizontal swerve deltas, listening to the swerve input
 * while enabled.
 */
#include "Scripts/CarSystem/VisualCarRotator.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"

namespace CarSystem {
namespace {

// A flag that is not connected counts as false, so it does not block turning.
bool IsSet(const Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef>& flag) {
    const auto* f = flag.Get();
    return f && f->Value();
}

}  // namespace

void VisualCarRotator::RotateVisualCar(Engine::Vector2 delta) {
    if (IsSet(IsMergeTutorialActive) || IsSet(IsHoldingMergable)) return;
    // No time step is applied: with RotateSpeed 0.5, a delta.x of 10 turns the object by 5 degrees
    // at any frame rate.
    GetTransform().Rotate({0.0f, delta.x * RotateSpeed, 0.0f});
}

void VisualCarRotator::OnEnable() {
    if (auto* swerve = SwerveInputAccess.Get()) {
        swerve->OnSwerve.Add(this, &VisualCarRotator::RotateVisualCar);
    } else {
        Engine::Log::Error(NO_SWERVE_INPUT_ERROR, this);
    }
}

void VisualCarRotator::OnDisable() {
    if (auto* swerve = SwerveInputAccess.Get()) swerve->OnSwerve.Remove(this, &VisualCarRotator::RotateVisualCar);
}

}  // namespace CarSystem
