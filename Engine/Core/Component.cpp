/*
 * Turns changes of a component's enabled flag and its object's state into creation, enabled and
 * disabled handler calls, and passes stage and routine requests to the Application reached through
 * the object's scene.
 */
#include "Engine/Core/Component.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"

namespace Engine {

Transform& Component::GetTransform() const { return _object->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _object->ActiveInHierarchy() && _object->IsAlive(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before the object is alive only the flag changes; a later Refresh acts on it.
    if (_object->IsAlive()) Refresh();
}

void Component::Refresh() {
    SceneObject& o = *_object;
    if (!o.IsAlive()) return;
    if (o.ActiveInHierarchy() && !_created) {
        // Set before the handler, so a nested Refresh cannot run creation twice.
        _created = true;
        Application::Guard(this, [this] { OnCreate(); });
    }
    // Read after OnCreate, so a component that disables itself there never gets OnEnable.
    bool shouldRun = _enabled && o.ActiveInHierarchy();
    if (shouldRun && !_running) {
        _running = true;
        o.GetScene().App().RunningChanged(this);
        Application::Guard(this, [this] { OnEnable(); });
    } else if (!shouldRun && _running) {
        _running = false;
        o.GetScene().App().RunningChanged(this);
        Application::Guard(this, [this] { OnDisable(); });
    }
}

void Component::SkipFromNowOn(unsigned char stageBit) {
    _skip |= stageBit;
    _object->GetScene().App().QueueStageUpdate(this);
}

void Component::SetFrameHandlerWanted(bool wanted) {
    if (wanted == FrameHandlerWanted()) return;
    if (wanted) {
        // Clears only the idle bit: a _skip of 10 becomes 2, keeping the not-overridden mark.
        _skip = static_cast<unsigned char>(_skip & ~SKIP_FRAME_IDLE);
    } else {
        _skip = static_cast<unsigned char>(_skip | SKIP_FRAME_IDLE);
    }
    _object->GetScene().App().QueueStageUpdate(this);
}

void Component::StartRoutine(Routine routine) { _object->GetScene().App().StartRoutine(*this, std::move(routine)); }

// Passing this selects the overload by owning component, not by object.
void Component::StopAllRoutines() { _object->GetScene().App().StopRoutines(this); }

}  // namespace Engine
