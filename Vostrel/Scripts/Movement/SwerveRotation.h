#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector2.h"
#include "Vostrel/Scripts/InputHelpers/SwerveInput.h"

namespace Vostrel::Scripts::Movement {

// Turns its object about its own up axis by the x of each swerve delta
// (RotationFactor degrees per reference pixel), then lets it settle back
// towards upright at DampenSpeed, on every sample. Answers swerve deltas only
// while enabled. A turn or settling factor that is not a finite number (from
// the delta, RotationFactor or DampenSpeed) turns nothing; it is logged once,
// and again only after a good sample.
class SwerveRotation : public Engine::Component {
public:
    static constexpr const char* NO_SWERVE_INPUT_ERROR = "The swerve rotation has no swerve input: it stays idle";
    static constexpr const char* BAD_TURN_ERROR = "SwerveRotation: a turn that is not a finite number is ignored";

    Engine::Handle<InputHelpers::SwerveInput> SwerveController;
    float RotationFactor = 1.0f;
    float DampenSpeed = 20.0f;

    void SwerveResponse(Engine::Vector2 swerveDelta);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Handle<Engine::Transform> _transform;
    Engine::Handle<InputHelpers::SwerveInput> _subscribed;
    bool _badTurnReported = false;
};

}  // namespace Vostrel::Scripts::Movement
