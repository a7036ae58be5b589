#include "Scripts/CarSystem/CarModelRotateController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Quaternion.h"
#include "Scripts/Utilities/AngleConverterTo180.h"

namespace CarSystem {
namespace {

// The angle in degrees (-180..180) by which a rotation turns about `axis`
// (a unit axis of its own frame): its twist about that axis.
float TwistDegrees(Engine::Quaternion q, Engine::Vector3 axis) {
    const float along = q.x * axis.x + q.y * axis.y + q.z * axis.z;
    return Utilities::AngleConverterTo180::ConvertToAngle180(2.0f * std::atan2(along, q.w) * 57.2957795f);
}

// A yaw turned to the limit reads back a hair either side of it; within
// this much it counts as at the limit, not beyond.
constexpr float YAW_READ_TOLERANCE = 0.001f;

}  // namespace

void CarModelRotateController::SetActivity(bool activity) { _isActive = activity; }

// Nothing clears this flag again. The wheels keep pitching after it is set.
void CarModelRotateController::LevelCompleted() { _isLevelComplete = true; }

void CarModelRotateController::OnFirstFrame() {
    // Missing references are only reported here; the physics step checks each one again and
    // carries on without it.
    if (!CarSwerveMovementAccess.Get()) Engine::Log::Error(NO_STEERING_ERROR, this);
    if (!CarControllerAccess.Get()) Engine::Log::Error(NO_CAR_ERROR, this);
    if (!ModelTransform.Get()) Engine::Log::Error(NO_MODEL_TRANSFORM_ERROR, this);
    StartRoutine(FindWheelsAfterFirstFrame());
}

Engine::Routine CarModelRotateController::FindWheelsAfterFirstFrame() {
    // By the end of the frame every model activator has shown its level and
    // the body level has been published.
    co_await Engine::WaitForEndOfFrame{};
    // The tuning is chosen first, so a subscriber called from FindWheels can already read
    // TargetData.
    ChooseTuning();
    FindWheels();
}

void CarModelRotateController::ChooseTuning() {
    const int count = static_cast<int>(SwerveData.size());
    // Must return here: the clamp below needs an upper bound of at least 1.
    if (count == 0) {
        Engine::Log::Error(NO_TUNING_ERROR, this);
        return;
    }
    const auto* level = BodyIndex.Get();
    if (!level) Engine::Log::Error(NO_BODY_LEVEL_ERROR, this);
    const int body = level ? level->Value() : 1;
    if (level && (body < 1 || body > count)) Engine::Log::Error(BODY_LEVEL_OUT_OF_RANGE_ERROR, this);
    // With 3 assets, level 0 gives index 0, level 2 index 1 and level 5 index 2. Without a level
    // value, level 1 is used.
    _targetData = SwerveData[static_cast<std::size_t>(std::clamp(body, 1, count) - 1)];
    if (!_targetData.Get()) Engine::Log::Error(NO_TUNING_ERROR, this);
}

void CarModelRotateController::FindWheels() {
    const ModelActivator* bodyActivator = CarActivator.Get();
    const Engine::SceneObject* body = bodyActivator ? bodyActivator->GetActiveModel() : nullptr;
    if (!body) {
        Engine::Log::Error(NO_CAR_MODEL_ERROR, this);
        return;
    }
    const std::vector<ModelActivator*> activators = ModelActivator::PartActivatorsOf(*body);
    _wheelActivator = activators.empty() ? nullptr : activators.front();
    const Engine::SceneObject* wheelSet = _wheelActivator.Get() ? _wheelActivator->GetActiveModel() : nullptr;
    if (!wheelSet) {
        Engine::Log::Error(NO_WHEEL_SET_ERROR, this);
        return;
    }
    const Engine::Transform& set = wheelSet->GetTransform();
    // Checked before either list is touched, so the lists never hold part of a set. Children after
    // the fourth are ignored.
    if (set.ChildCount() < WHEEL_COUNT) {
        Engine::Log::Error(TOO_FEW_WHEELS_ERROR, this);
        return;
    }
    for (int i = 0; i < WHEEL_COUNT; ++i) {
        (i < 2 ? _frontWheels : _backWheels).emplace_back(&set.GetChild(i)->Object());
    }
    // Both lists are complete by now. The call is not repeated for later subscribers, which have
    // to read BackWheels instead.
    if (!OnBackWheelsFound.Empty()) OnBackWheelsFound.Invoke(_backWheels);
}

void CarModelRotateController::OnPhysicsStep() {
    if (!_isActive) return;
    const float stepLength = Engine::Time::PhysicsStep();

    if (const CarSwerveRotationData* data = _targetData.Get()) {
        const CarSwerveMovement* steering = CarSwerveMovementAccess.Get();
        float s = steering ? steering->GetFixedTargetX() : 0.0f;
        // Once steering counts it leans by at least the least amount.
        if (std::abs(s) > STEERING_THRESHOLD) s = s > 0 ? std::max(s, data->MinSwerveSpeed) : std::min(s, -data->MinSwerveSpeed);
        if (_isLevelComplete) s = 0.0f;
        RotateStep(GetTransform(), Engine::Vector3::Up(), data->CarBodyYRotateSpeed * s, data->CarDampenSpeed,
                   stepLength);
        if (Engine::Transform* model = ModelTransform.Get()) {
            RotateStep(*model, Engine::Vector3::Forward(), data->CarModelZRotateSpeed * s, data->CarModelDampenZSpeed,
                       stepLength);
        }
    }

    if (_frontWheels.empty() && _backWheels.empty()) return;
    const CarController* car = CarControllerAccess.Get();
    _targetWheelAngle.x = car ? car->GetWheelRotateSpeed() : 0.0f;
    // Every wheel takes the same spin: its rotation is worked out once a step.
    const Engine::Quaternion spin = Engine::Quaternion::Euler(_targetWheelAngle);
    for (const auto& wheel : _frontWheels) {
        if (Engine::SceneObject* w = wheel.Get()) WheelStep(w->GetTransform(), true, spin);
    }
    for (const auto& wheel : _backWheels) {
        if (Engine::SceneObject* w = wheel.Get()) WheelStep(w->GetTransform(), false, spin);
    }
}

void CarModelRotateController::RotateStep(Engine::Transform& t, Engine::Vector3 axis, float rate, float damping,
                                          float stepLength) const {
    t.SetLocalRotation(Engine::Quaternion::Slerp(t.LocalRotation(), Engine::Quaternion::Identity(),
                                                 std::clamp(stepLength * damping, 0.0f, 1.0f)));
    // Without a turn to make only the settling works: the yaw need not be read.
    if (stepLength * rate == 0.0f) return;
    const float yaw = Utilities::AngleConverterTo180::ConvertToAngle180(t.EulerAngles().y);
    // Beyond the limit only the settling works, until the yaw is back within it.
    const CarSwerveRotationData* data = _targetData.Get();
    if (!data || std::abs(yaw) > data->MaxYAngle + YAW_READ_TOLERANCE) return;
    // The turn ends at the limit: it never carries the angle about the axis past it.
    float turn = stepLength * rate;
    const float angle = TwistDegrees(t.LocalRotation(), axis);
    if (turn > 0.0f) {
        turn = std::min(turn, std::max(0.0f, data->MaxYAngle - angle));
    } else if (turn < 0.0f) {
        turn = std::max(turn, std::min(0.0f, -data->MaxYAngle - angle));
    }
    if (turn != 0.0f) t.Rotate(axis * turn);
}

void CarModelRotateController::WheelStep(Engine::Transform& wheel, bool front, const Engine::Quaternion& spin) {
    if (!front) {
        wheel.SetLocalRotation(spin);
        return;
    }
    // A front wheel takes the spin, then its world yaw is cleared: worked out
    // from the parent's rotation read once, and written once.
    const Engine::Transform* parent = wheel.Parent();
    const Engine::Quaternion parentRotation = parent ? parent->Rotation() : Engine::Quaternion::Identity();
    const Engine::Quaternion spun = Engine::Quaternion::Normalize(spin);
    Engine::Vector3 world = (parent ? parentRotation * spun : spun).EulerAngles();
    world.y = 0.0f;
    const Engine::Quaternion upright = Engine::Quaternion::Euler(world);
    wheel.SetLocalRotation(parent ? Engine::Quaternion::Inverse(parentRotation) * upright : upright);
}

}  // namespace CarSystem
