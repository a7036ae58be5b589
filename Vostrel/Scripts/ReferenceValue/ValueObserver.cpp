/*
 * Links a value asset to a response list. Enabling adds a handler to the asset and disabling
 * removes it; each notification must then pass the activity check and, if one is set, the
 * condition before OnReferenceChanged is invoked. Activity begins in OnCreate or at the end of the
 * first frame, separately from the subscription.
 */
#include "Vostrel/Scripts/ReferenceValue/ValueObserver.h"

#include <string>

#include "Engine/Core/MissingObjectError.h"
#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/ReferenceValue/ValueComparison.h"

namespace Vostrel::Scripts::ReferenceValue {

ValueObserver::~ValueObserver() {
    // The callback list holds this observer's address: never leave it behind.
    Unsubscribe();
}

void ValueObserver::OnCreate() {
    if (!WaitUntilStart) _isActive = true;
}

void ValueObserver::OnFirstFrame() {
    if (WaitUntilStart) StartRoutine(ActivateAtEndOfFrame());
}

Engine::Routine ValueObserver::ActivateAtEndOfFrame() {
    co_await Engine::WaitForEndOfFrame{};
    _isActive = true;
}

void ValueObserver::OnEnable() {
    RefValue* reference = Reference.Get();
    if (!reference) ThrowNoReference();
    // Drops an earlier subscription first, so a repeated enable does not leave the handler in the
    // list twice.
    Unsubscribe();
    reference->OnValueChanged.Add(this, &ValueObserver::ResponseToValueChange);
    _subscribedTo = reference;
}

void ValueObserver::OnDisable() {
    // Comes before the check because the check may throw; in the other order the handler would
    // stay attached.
    Unsubscribe();
    if (!Reference.Get()) ThrowNoReference();
}

void ValueObserver::Unsubscribe() {
    // Uses the remembered asset, not Reference, which is a public field and may have changed since
    // the handler was added.
    if (RefValue* subscribed = _subscribedTo.Get()) {
        subscribed->OnValueChanged.Remove(this, &ValueObserver::ResponseToValueChange);
    }
    _subscribedTo.Reset();
}

void ValueObserver::ThrowNoReference() const {
    throw Engine::MissingObjectError("ValueObserver on '" + Object().Name() + "' has no Reference to observe");
}

void ValueObserver::ResponseToValueChange() {
    if (!_isActive) return;
    if (HasCondition) {
        ValueComparison comparison;
        comparison.NumberRule = ResponseIfNumberComparison;
        comparison.BoolRule = CompareToValueBool;
        comparison.Int = CompareToValueInt;
        comparison.Float = CompareToValueFloat;
        comparison.Float01 = CompareToValueFloat01;
        comparison.UseValueAssets = UsingRefValueForComparison;
        comparison.BoolAsset = CompareToValueBoolRef;
        comparison.IntAsset = CompareToValueIntRef;
        comparison.FloatAsset = CompareToValueFloatRef;
        comparison.Float01Asset = CompareToValueFloat01Ref;
        const std::optional<bool> holds = comparison.Evaluate(Reference.Get());
        // Only a definite false stops the response. An empty result lets it through, so a
        // StringRef is answered even with HasCondition set.
        if (holds.has_value() && !*holds) return;
    }
    OnReferenceChanged.Invoke();
}

void ValueObserver::ToggleRefValueComparison() { UsingRefValueForComparison = !UsingRefValueForComparison; }

}  // namespace Vostrel::Scripts::ReferenceValue
