#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace CarSystem {

// Ends the run. Once the published speed has risen above 4 (or scene data
// arms it), it waits until the speed is below 2 while the time scale is at
// least 1, and then raises LevelCompletedEvent when the run is won or the
// level is a bonus level, else CarStoppedEvent: one of them, once for the
// life of the component.
class CarStopController : public Engine::Component {
public:
    static constexpr float ARM_SPEED = 4.0f;
    static constexpr float STOP_SPEED = 2.0f;
    static constexpr const char* NO_SPEED_ERROR = "CarStopController has no car speed";

    // The published car speed (the car's CurrentCarSpeed).
    Engine::Handle<Vostrel::Scripts::ReferenceValue::FloatRef> CurrentSpeed;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsBonusLevelActive;
    Engine::Handle<Vostrel::Scripts::ScriptableEvent::GameEvent> LevelCompletedEvent;
    Engine::Handle<Vostrel::Scripts::ScriptableEvent::GameEvent> CarStoppedEvent;
    // True once the run counts as won (scene data writes it).
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsLevelWin;

    // Arms (true) or disarms (false) the end test; a published speed above 4 arms it again.
    void SetActive(bool isActive) { _isActive = isActive; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool _isActive = false;
    bool _isLevelComplete = false;
};

}  // namespace CarSystem
