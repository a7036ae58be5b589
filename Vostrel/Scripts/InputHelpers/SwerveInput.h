#pragma once
#include <cstdint>

#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector2.h"

namespace Vostrel::Scripts::InputHelpers {

// Turns a finger dragged across the screen into swerve deltas: the pointer's
// movement since the last sample, scaled so that the same fraction of the
// screen width gives the same number on every screen (a screen
// REFERENCE_SCREEN_WIDTH pixels wide is the reference; the width scales both
// axes). Every active sample hands the delta to OnSwerve.
class SwerveInput : public Engine::Component {
public:
    static constexpr float REFERENCE_SCREEN_WIDTH = 1242.0f;

    // Which engine step samples the pointer.
    enum class UpdateType : std::int32_t {
        PerFrame = 0,        // once per frame, in the per-frame handlers
        PerPhysicsStep = 1,  // once per physics step
        AfterFrame = 2,      // once per frame, after the per-frame handlers
    };

    Engine::CallbackList<Engine::Vector2> OnSwerve;
    UpdateType TargetUpdateType = UpdateType::PerFrame;
    // Whether sampling starts before the first frame.
    bool ActiveOnStart = false;

    // Starts sampling, measuring from where the pointer is now.
    void StartDetection();
    // Stops sampling and clears the delta (OnSwerve is not called).
    void StopDetection();

    bool IsActive() const { return _isActive; }
    Engine::Vector2 Delta() const { return _mousePosDelta; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;

private:
    void Sample();

    bool _isActive = false;
    Engine::Vector2 _previousMousePos;
    Engine::Vector2 _mousePosDelta;
};

}  // namespace Vostrel::Scripts::InputHelpers
