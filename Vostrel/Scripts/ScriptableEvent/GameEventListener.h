#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Vostrel/Scripts/ReferenceValue/BoolValueComparisonRule.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/NumberValueComparisonRule.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Vostrel::Scripts::ScriptableEvent {

// Where a listener's delay comes from. Any value other than Float reads RefDelay.
enum class FloatOrFloatRef : int {
    Float = 0,
    RefValue = 1,
};

// Answers an event asset with a response list, optionally only while a
// condition on a value asset holds, optionally after a real-time delay.
// Registered with Event exactly while enabled.
class GameEventListener : public Engine::Component {
public:
    // Enabling or disabling without one throws Engine::MissingObjectError
    // (logged by the engine) and registers nothing.
    Engine::Handle<GameEvent> Event;
    bool UseDelay = false;
    FloatOrFloatRef DelayType = FloatOrFloatRef::Float;
    float FloatDelay = 0.0f;
    Engine::Handle<ReferenceValue::FloatRef> RefDelay;
    bool HasCondition = false;
    Engine::Handle<ReferenceValue::RefValue> Reference;
    ReferenceValue::NumberValueComparisonRule ResponseIfNumberComparison =
        ReferenceValue::NumberValueComparisonRule::LessThan;
    ReferenceValue::BoolValueComparisonRule CompareToValueBool = ReferenceValue::BoolValueComparisonRule::True;
    float CompareToValueFloat = 0.0f;
    float CompareToValueFloat01 = 0.0f;
    int CompareToValueInt = 0;
    Engine::ResponseList Response;

    GameEventListener() = default;
    ~GameEventListener() override;

    // One answer to a raise:
    // 1. With HasCondition and a comparable Reference (BoolRef, IntRef, FloatRef,
    //    Float01Ref) whose comparison with this listener's constants fails:
    //    nothing. Any other Reference, or none, ignores the condition.
    // 2. With UseDelay: the delay is read now (FloatDelay, or RefDelay's value),
    //    and Response runs that many seconds of real time later, unless this
    //    listener has been destroyed by then (a disabled one still answers).
    //    A RefDelay that is needed but missing throws Engine::MissingObjectError.
    // 3. Otherwise Response runs at once.
    void GiveResponse();
    // What a raise does for this listener alone (called from scene data).
    void OnEventRaised();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    [[noreturn]] void ThrowNoEvent() const;
    float ReadDelay() const;

    // The event this listener registered with while enabled.
    Engine::Handle<GameEvent> _registeredWith;
};

}  // namespace Vostrel::Scripts::ScriptableEvent
