/*
 * Pushes one configured value into a value asset when the chosen lifecycle moment arrives. The
 * three handlers each test SetOn and share SetValue, which finds the asset's concrete type through
 * a chain of casts and passes on the matching field. The write itself is left to the asset's own
 * SetValue.
 */
#include "Vostrel/Scripts/ReferenceValue/ValueSetter.h"

#include "Scripts/CustomRefValues/BuyerRef.h"
#include "Scripts/CustomRefValues/CarControllerRef.h"
#include "Scripts/CustomRefValues/MergeTableRef.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ReferenceValue/Vector2Ref.h"
#include "Vostrel/Scripts/ReferenceValue/Vector3Ref.h"

namespace Vostrel::Scripts::ReferenceValue {

void ValueSetter::OnCreate() {
    if (SetOn == SetTime::Created) SetValue();
}

void ValueSetter::OnEnable() {
    // Can run repeatedly, so a value the asset received in the meantime is overwritten at each
    // enable.
    if (SetOn == SetTime::Enabled) SetValue();
}

void ValueSetter::OnFirstFrame() {
    if (SetOn == SetTime::FirstFrame) SetValue();
}

void ValueSetter::SetValue() {
    RefValue* reference = Reference.Get();
    if (!reference) return;
    // A cast to a type the asset does not have gives null, so at most one branch runs. An asset
    // that matches no branch is neither written nor notified.
    if (auto* intRef = dynamic_cast<IntRef*>(reference)) {
        intRef->SetValue(IntValue);
    } else if (auto* buyerRef = dynamic_cast<CustomRefValue::BuyerRef*>(reference)) {
        buyerRef->SetValue(BuyerValue.Get());
    } else if (auto* carRef = dynamic_cast<CustomRefValue::CarControllerRef*>(reference)) {
        carRef->SetValue(CarControllerValue.Get());
    } else if (auto* tableRef = dynamic_cast<CustomRefValue::MergeTableRef*>(reference)) {
        tableRef->SetValue(MergeTableValue.Get());
    } else if (auto* floatRef = dynamic_cast<FloatRef*>(reference)) {
        floatRef->SetValue(FloatValue);
    } else if (auto* float01Ref = dynamic_cast<Float01Ref*>(reference)) {
        // Brings the configured number into range first: 1.5 is written as 1.
        float01Ref->SetValue(Float01Ref::Clamp(Float01Value));
    } else if (auto* boolRef = dynamic_cast<BoolRef*>(reference)) {
        boolRef->SetValue(BoolValue);
    } else if (auto* vector2Ref = dynamic_cast<Vector2Ref*>(reference)) {
        vector2Ref->SetValue(Vector2Value);
    } else if (auto* vector3Ref = dynamic_cast<Vector3Ref*>(reference)) {
        vector3Ref->SetValue(Vector3Value);
    } else if (auto* transformRef = dynamic_cast<TransformRef*>(reference)) {
        transformRef->SetValue(TransformValue);
    }
}

}  // namespace Vostrel::Scripts::ReferenceValue
