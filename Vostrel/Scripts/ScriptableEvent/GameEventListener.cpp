/*
 * Connects one event to a response list: enabling registers this listener, and a raise leads to
 * GiveResponse, which checks the condition, reads the delay and invokes Response now or later.
 * Unregistering goes through _registeredWith and not through Event, so it still reaches the right
 * event when Event was reassigned while the listener was enabled.
 */
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

#include <optional>
#include <string>

#include "Engine/Core/MissingObjectError.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Tweens.h"
#include "Vostrel/Scripts/ReferenceValue/ValueComparison.h"

namespace Vostrel::Scripts::ScriptableEvent {

GameEventListener::~GameEventListener() { Unregister(); }

void GameEventListener::OnEnable() {
    GameEvent* event = Event.Get();
    if (!event) ThrowNoEvent();
    // Drops an earlier registration first, so enabling again does not leave this listener
    // registered twice or with a previous event.
    Unregister();
    event->RegisterListener(this);
    _registeredWith = event;
}

void GameEventListener::OnDisable() {
    // Comes before the check, so the throw for a missing Event cannot leave the old registration
    // behind.
    Unregister();
    if (!Event.Get()) ThrowNoEvent();
}

void GameEventListener::Unregister() {
    if (GameEvent* event = _registeredWith.Get()) event->UnregisterListener(this);
    _registeredWith.Reset();
}

void GameEventListener::ThrowNoEvent() const {
    throw Engine::MissingObjectError("GameEventListener on '" + Object().Name() + "' has no Event to listen to");
}

float GameEventListener::ReadDelay() const {
    if (DelayType == FloatOrFloatRef::Float) return FloatDelay;
    const ReferenceValue::FloatRef* delay = RefDelay.Get();
    if (!delay) {
        throw Engine::MissingObjectError("GameEventListener on '" + Object().Name() +
                                         "' reads its delay from RefDelay, but none is set");
    }
    return delay->Value();
}

void GameEventListener::GiveResponse() {
    if (HasCondition) {
        ReferenceValue::ValueComparison comparison;
        comparison.NumberRule = ResponseIfNumberComparison;
        comparison.BoolRule = CompareToValueBool;
        comparison.Int = CompareToValueInt;
        comparison.Float = CompareToValueFloat;
        comparison.Float01 = CompareToValueFloat01;
        const std::optional<bool> holds = comparison.Evaluate(Reference.Get());
        // An empty result means the value could not be compared and counts as a pass; only a
        // definite false stops the response.
        if (holds.has_value() && !*holds) return;
    }
    if (UseDelay) {
        const float delay = ReadDelay();
        // The delayed call can outlive this listener, so it holds a handle and looks the listener
        // up when it fires.
        const Engine::Handle<GameEventListener> self(this);
        Engine::Tweens::DelayedCall(
            delay,
            [self] {
                if (GameEventListener* listener = self.Get()) listener->Response.Invoke();
            },
            /*ignoreTimeScale*/ true);
        return;
    }
    Response.Invoke();
}

void GameEventListener::OnEventRaised() { GiveResponse(); }

}  // namespace Vostrel::Scripts::ScriptableEvent
