#pragma once
#include <vector>

#include "Engine/Math/Quaternion.h"
#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Scripts/CarSystem/CarController.h"
#include "Scripts/CarSystem/CarSwerveMovement.h"
#include "Scripts/CarSystem/CarSwerveRotationData.h"
#include "Scripts/CarSystem/ModelActivator.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

namespace CarSystem {

// The race car's pose while it drives. Every physics step while active, the
// steering amount yaws this component's object (the car body) and rolls
// ModelTransform (the car model below it), both settling back towards
// upright, and the wheels pitch by the car's speed; the front wheels keep
// pointing along the road. The tuning is the SwerveData asset of the body
// level. Beyond its MaxYAngle of yaw neither the body nor the model turns
// further, and one step's turn never carries the body's yaw, or the model's
// roll, past MaxYAngle: a hard swipe is a steering amount of hundreds, whose
// single step would otherwise turn the car across the road.
//
// At the end of its first frame, once every model activator has shown its
// level, it reads the body level (kept within the levels SwerveData has),
// finds the four wheels of the wheel set shown on the shown body (front pair
// first) and announces the back pair through OnBackWheelsFound.
class CarModelRotateController : public Engine::Component {
public:
    using WheelList = std::vector<Engine::Handle<Engine::SceneObject>>;

    // Below this steering amount (in size) the amount is used as it is.
    static constexpr float STEERING_THRESHOLD = 0.2f;
    static constexpr int WHEEL_COUNT = 4;

    static constexpr const char* NO_TUNING_ERROR = "CarModelRotateController has no tuning for its car body";
    static constexpr const char* NO_BODY_LEVEL_ERROR = "CarModelRotateController has no body level value";
    static constexpr const char* BODY_LEVEL_OUT_OF_RANGE_ERROR =
        "CarModelRotateController: the body level has no tuning of its own; the nearest level's is used";
    static constexpr const char* NO_CAR_MODEL_ERROR =
        "CarModelRotateController finds no shown car model; no wheels are announced";
    static constexpr const char* NO_WHEEL_SET_ERROR =
        "CarModelRotateController finds no shown wheel set on the car model; no wheels are announced";
    static constexpr const char* TOO_FEW_WHEELS_ERROR =
        "CarModelRotateController finds fewer than four wheels in the wheel set; no wheels are announced";
    static constexpr const char* NO_STEERING_ERROR = "CarModelRotateController has no steering to follow";
    static constexpr const char* NO_CAR_ERROR = "CarModelRotateController has no car controller";
    static constexpr const char* NO_MODEL_TRANSFORM_ERROR = "CarModelRotateController has no car model to roll";

    // Invoked once with the two back wheels (the skid effect subscribes).
    Engine::CallbackList<const WheelList&> OnBackWheelsFound;
    // Shows the car body model of the current body level.
    Engine::Handle<ModelActivator> CarActivator;
    // Source of the speed, the top speed and the wheels' pitch at top speed.
    Engine::Handle<CarController> CarControllerAccess;
    // The car model that rolls.
    Engine::Handle<Engine::Transform> ModelTransform;
    // Source of the steering amount.
    Engine::Handle<CarSwerveMovement> CarSwerveMovementAccess;
    // One tuning asset per body level, the level-1 asset first.
    std::vector<Engine::Handle<CarSwerveRotationData>> SwerveData;
    // The body level (1-based).
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> BodyIndex;

    // The pose follows the steering only while active (inactive at creation).
    void SetActivity(bool activity);
    // From now on steering no longer turns the car; body and model only settle back.
    void LevelCompleted();

    bool IsActive() const { return _isActive; }
    const WheelList& FrontWheels() const { return _frontWheels; }
    const WheelList& BackWheels() const { return _backWheels; }
    // The tuning in use (null until chosen at the end of the first frame, or when there is none).
    const CarSwerveRotationData* TargetData() const { return _targetData.Get(); }
    // The wheel angles last applied (degrees; only x changes).
    Engine::Vector3 TargetWheelAngle() const { return _targetWheelAngle; }

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    Engine::Routine FindWheelsAfterFirstFrame();
    void ChooseTuning();
    void FindWheels();
    void RotateStep(Engine::Transform& t, Engine::Vector3 axis, float rate, float damping, float stepLength) const;
    void WheelStep(Engine::Transform& wheel, bool front, const Engine::Quaternion& spin);

    WheelList _frontWheels;
    WheelList _backWheels;
    Engine::Handle<ModelActivator> _wheelActivator;
    bool _isActive = false;
    Engine::Vector3 _targetWheelAngle;
    bool _isLevelComplete = false;
    Engine::Handle<CarSwerveRotationData> _targetData;
};

}  // namespace CarSystem
