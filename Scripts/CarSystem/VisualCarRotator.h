#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector2.h"
#include "Vostrel/Scripts/InputHelpers/SwerveInput.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

namespace CarSystem {

// The garage car's turntable: turns its object about its own up axis by
// horizontal swipes, except while a part is held or the merge tutorial runs.
class VisualCarRotator : public Engine::Component {
public:
    static constexpr const char* NO_SWERVE_INPUT_ERROR = "Car turntable has no swerve input";

    // True while a part is held.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsHoldingMergable;
    Engine::Handle<Vostrel::Scripts::InputHelpers::SwerveInput> SwerveInputAccess;
    // Degrees per unit of swerve.
    float RotateSpeed = 0.0f;
    // True while the merge tutorial runs.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsMergeTutorialActive;

    // The swerve handler: delta.x x RotateSpeed degrees about the up axis (delta.y is not used).
    void RotateVisualCar(Engine::Vector2 delta);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace CarSystem
