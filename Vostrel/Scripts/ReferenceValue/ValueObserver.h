#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Core/Routine.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/BoolValueComparisonRule.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/NumberValueComparisonRule.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// Answers every write of a value asset with a response list, optionally only
// when a comparison of the new value holds (see ValueComparison).
//
// It listens while enabled. With WaitUntilStart it answers nothing until the
// end of its first frame (so the writes of scene creation are ignored); once
// it answers it keeps answering for the rest of its life.
class ValueObserver : public Engine::Component {
public:
    // The observed value asset. Enabling or disabling without one throws
    // Engine::MissingObjectError (logged by the engine) and subscribes nothing.
    Engine::Handle<RefValue> Reference;
    bool WaitUntilStart = true;
    bool HasCondition = false;
    NumberValueComparisonRule ResponseIfNumberComparison = NumberValueComparisonRule::LessThan;
    BoolValueComparisonRule CompareToValueBool = BoolValueComparisonRule::True;
    Engine::Handle<BoolRef> CompareToValueBoolRef;
    float CompareToValueFloat = 0.0f;
    Engine::Handle<FloatRef> CompareToValueFloatRef;
    float CompareToValueFloat01 = 0.0f;
    Engine::Handle<Float01Ref> CompareToValueFloat01Ref;
    int CompareToValueInt = 0;
    Engine::Handle<IntRef> CompareToValueIntRef;
    Engine::ResponseList OnReferenceChanged;
    // Right sides come from the *Ref fields instead of the constants. A missing
    // right-side asset makes the evaluation throw Engine::MissingObjectError.
    bool UsingRefValueForComparison = false;

    ValueObserver() = default;
    ~ValueObserver() override;

    // Answers one write: nothing while inactive; nothing when HasCondition is
    // set, Reference is a BoolRef, IntRef, FloatRef or Float01Ref and the
    // comparison does not hold; else invokes OnReferenceChanged.
    void ResponseToValueChange();

    // Whether writes are answered yet.
    bool IsActive() const { return _isActive; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ToggleRefValueComparison();
    Engine::Routine ActivateAtEndOfFrame();
    void Unsubscribe();
    [[noreturn]] void ThrowNoReference() const;

    bool _isActive = false;
    // The asset this observer's handler was added to, while it is.
    Engine::Handle<RefValue> _subscribedTo;
};

}  // namespace Vostrel::Scripts::ReferenceValue
