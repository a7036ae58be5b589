/*
 * Scales the car's current and target speed by one multiplier and shows them as text, a needle and
 * a limiter arc. OnAfterFrame collects the inputs, deals with missing or non-finite ones and
 * passes the scaled numbers to the three display methods. _currentZAngle and _targetSpeed carry
 * over between frames, which lets the needle move gradually and the limiter hold its highest
 * value.
 */
#include "Scripts/CarSystem/CarGaugeUI.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Math/NumberFormat.h"
#include "Engine/Math/Quaternion.h"

namespace CarSystem {

void CarGaugeUI::OnAfterFrame() {
    const CustomRefValue::CarControllerRef* ref = Player.Get();
    const CarController* car = ref ? ref->Value() : nullptr;
    const auto* multiplierAsset = CarGaugeSpeedMultiplier.Get();
    if (!car || !multiplierAsset) {
        // Logs once per period of missing input instead of every frame; the flag is reset when
        // both are present again.
        if (!_reportedMissing) Engine::Log::Error(car ? NO_MULTIPLIER_ERROR : NO_CAR_ERROR, this);
        _reportedMissing = true;
        return;
    }
    _reportedMissing = false;
    const float multiplier = multiplierAsset->Value();

    float shown = car->GetCarSpeed() * multiplier;
    if (!std::isfinite(shown)) {
        if (!_reportedBadSpeed) Engine::Log::Error(BAD_SPEED_ERROR, this);
        _reportedBadSpeed = true;
        // Zero keeps a NaN or infinity out of the rounding in ShowText and sends the needle
        // towards its resting end.
        shown = 0;
    } else {
        _reportedBadSpeed = false;
    }
    ShowText(shown);
    TurnNeedle(shown, Engine::Time::Delta());
    FillLimiter(car->GetTargetSpeed() * multiplier);
}

void CarGaugeUI::ShowText(float shown) {
    Engine::TextBlock* text = SpeedTextMesh.Get();
    if (!text) return;
    text->SetText(Engine::NumberFormat::Integer(Engine::Math::RoundToInt(shown)) + " Mph");
}

void CarGaugeUI::TurnNeedle(float shown, float delta) {
    const float target =
        NEEDLE_Z_MIN + (NEEDLE_Z_MAX - NEEDLE_Z_MIN) * std::clamp(shown / MAX_SPEED_ON_NEEDLE, 0.0f, 1.0f);
    // The angle moves by the whole step, so it may pass the target and come back next frame.
    if (_currentZAngle > target) {
        // The angle falls as the speed rises, so NEEDLE_Z_MAX is the lower bound here and
        // NEEDLE_Z_MIN the upper one below.
        _currentZAngle = std::max(_currentZAngle - LerpingSpeed * delta, NEEDLE_Z_MAX);
    } else if (_currentZAngle < target) {
        _currentZAngle = std::min(_currentZAngle + LerpingSpeed * delta, NEEDLE_Z_MIN);
    }
    Engine::Transform* needle = NeedleTransform.Get();
    if (!needle) return;
    // A second smoothing: the needle covers only part of the way to _currentZAngle in a frame, and
    // the cap keeps a long frame from carrying it past.
    const float t = std::clamp(delta * NEEDLE_FOLLOW_RATE, 0.0f, 1.0f);
    needle->SetLocalRotation(Engine::Quaternion::Slerp(needle->LocalRotation(),
                                                       Engine::Quaternion::Euler(0, 0, _currentZAngle), t));
}

void CarGaugeUI::FillLimiter(float target) {
    // A target that is not a finite number leaves the limiter as it was.
    if (std::isfinite(target) && target > _targetSpeed) _targetSpeed = target;
    Engine::ImageBlock* limiter = Limiter.Get();
    if (!limiter) return;
    // Uses the stored maximum, not `target`: after 60, a target of 50 still fills the arc for 60.
    limiter->SetFillAngle(LIMITER_MIN +
                          (LIMITER_MAX - LIMITER_MIN) * std::clamp(_targetSpeed / MAX_SPEED_ON_NEEDLE, 0.0f, 1.0f));
}

}  // namespace CarSystem
