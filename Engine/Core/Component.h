#pragma once
#include <string>

#include "Engine/Core/EngineObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace Engine {

class SceneObject;
class Transform;
class Application;

// A behaviour attached to a scene object. "Active" means enabled and on an
// object active in the hierarchy. Handler order is fixed by Application (see
// Application.h): creation, enabled, first frame, physics steps, per frame,
// after frame, disabled, destroyed.
class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    Engine::Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True once destruction was requested for this component or its object.
    bool PendingDestroy() const { return _pendingDestroy; }
    bool HasRunCreation() const { return _created; }

    // Starts a routine owned by this component; it runs at once until its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    // Handlers. Each runs inside a dispatch point that logs what it throws.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    // The base versions of the three repeating handlers mark themselves as not
    // overridden, so the frame stops calling them; overrides never call them.
    virtual void OnPhysicsStep() { SkipFromNowOn(SKIP_PHYSICS); }
    virtual void OnFrame() { SkipFromNowOn(SKIP_FRAME); }
    virtual void OnAfterFrame() { SkipFromNowOn(SKIP_AFTER_FRAME); }
    virtual void OnDestroyed() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

    // A component whose per-frame handler has nothing to do leaves the
    // per-frame stage, and joins it again when it has work; every component
    // starts in it. One that joins before the per-frame stage of a frame runs
    // in that frame; one that leaves is not called from then on.
    void SetFrameHandlerWanted(bool wanted);
    bool FrameHandlerWanted() const { return (_skip & SKIP_FRAME_IDLE) == 0; }

private:
    friend class SceneObject;
    friend class Application;

    void Refresh();  // runs creation/enabled/disabled handlers as the state requires
    void SkipFromNowOn(unsigned char stageBit);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _running = false;  // enabled handler ran and disabled handler has not
    bool _firstFrameDone = false;
    bool _pendingDestroy = false;
    std::size_t _appIndex = 0;
    static constexpr unsigned char SKIP_PHYSICS = 1, SKIP_FRAME = 2, SKIP_AFTER_FRAME = 4;
    static constexpr unsigned char SKIP_FRAME_IDLE = 8;  // per-frame handler not wanted for now
    // Repeating handlers this component does not override (or does not want for now).
    unsigned char _skip = 0;
    // The stages this component is listed in (Application's STAGE_ bits), and
    // whether it waits in the queue of stage updates.
    unsigned char _stages = 0;
    bool _stageQueued = false;
};

}  // namespace Engine
