#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Scripts/CrashableObjects/Crashable.h"

namespace CrashableObjects {

// Removes a crashed object once it has left the view: 4 real seconds after
// the crash of the crashable on its own object it asks whether its position
// is in the main camera's view and, when it is not (or there is no main
// camera), destroys its object. An object still in view then stays for good;
// one whose crash starts a slow motion is never removed here. Subscribed
// from creation until first disabled.
class CrashableDestroyer : public Engine::Component {
public:
    static constexpr float CHECK_DELAY = 4.0f;
    static constexpr const char* NO_CRASHABLE_ERROR = "CrashableDestroyer has no crashable on its object";

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void OnCrashableHit();
    void RemoveIfOutOfView();

    Engine::Handle<Crashable> _crashable;
    bool _subscribed = false;
};

}  // namespace CrashableObjects
