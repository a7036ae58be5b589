#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector2.h"
#include "Vostrel/Scripts/InputHelpers/SwerveInput.h"

namespace Vostrel::Scripts::Movement {

// Moves TargetTransform sideways by the x of each swerve delta (SwerveSpeed
// units per reference pixel per second), optionally keeping its local x
// within MaxXPosition either side, along the target's right axis. Answers
// swerve deltas only while enabled. The target is taken once, at creation.
// A step that is not a finite number (from the delta, SwerveSpeed or, with
// Boundaries, MaxXPosition) moves nothing; it is logged once, and again only
// after a good step.
class SwerveMovement : public Engine::Component {
public:
    static constexpr const char* NO_TARGET_ERROR = "The swerve movement has no target transform: it stays idle";
    static constexpr const char* NO_SWERVE_INPUT_ERROR = "The swerve movement has no swerve input: it stays idle";
    static constexpr const char* BAD_STEP_ERROR = "SwerveMovement: a swerve step that is not a finite number is ignored";

    Engine::Handle<InputHelpers::SwerveInput> SwerveController;
    float SwerveSpeed = 1.0f;
    bool Boundaries = true;
    float MaxXPosition = 4.0f;
    Engine::Handle<Engine::Transform> TargetTransform;

    void SwerveResponse(Engine::Vector2 swerveDelta);
    // Takes the swerve input of this object, adding one when there is none.
    void AddSwerveInput();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Handle<Engine::Transform> _transform;
    // The input the response was added to, so it is removed from that one.
    Engine::Handle<InputHelpers::SwerveInput> _subscribed;
    bool _badStepReported = false;
};

}  // namespace Vostrel::Scripts::Movement
