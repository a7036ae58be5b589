#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Scripts/CarSystem/CarController.h"
#include "Scripts/PhysicsMergeSystem/MergeTable.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"
#include "Vostrel/Scripts/UI/Buyer.h"

namespace Vostrel::Scripts::ReferenceValue {

// Writes one configured value into one value asset at one moment of its
// life: in its creation handler, each time it is enabled, or before its first
// frame. Only the field matching the asset's type is written; an asset of
// another type (a text or a list asset) is left alone, silently. Every write
// notifies, also when the value is unchanged; an empty object field writes
// nothing into the asset and still notifies.
//
// It sits beside the value assets but names game types, so it is built with
// the game.
class ValueSetter : public Engine::Component {
public:
    enum class SetTime : int { Created = 0, Enabled = 1, FirstFrame = 2 };

    // The asset to write; without one nothing is ever written.
    Engine::Handle<RefValue> Reference;
    SetTime SetOn = SetTime::Created;
    int IntValue = 0;
    float FloatValue = 0.0f;
    // Clamped to 0..1 when written.
    float Float01Value = 0.0f;
    bool BoolValue = false;
    Engine::Vector3 Vector3Value;
    Engine::Vector2 Vector2Value;
    Engine::Handle<Engine::Transform> TransformValue;
    Engine::Handle<UI::Buyer> BuyerValue;
    Engine::Handle<CarSystem::CarController> CarControllerValue;
    Engine::Handle<PhysicsMergeSystem::MergeTable> MergeTableValue;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;

private:
    void SetValue();
};

}  // namespace Vostrel::Scripts::ReferenceValue
