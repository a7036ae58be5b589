#pragma once
#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/Utilities/SingletonRegistration.h"

namespace Vostrel::Scripts::Utilities {

// Base of a component type T (T derives from VostrelSingleton<T>) of which a
// scene holds one instance. The instance registers itself at creation and its
// registration lapses with its scene: a registered component whose object was
// destroyed (or is about to be, at the end of this frame) counts as none.
//
// Instance() never creates anything: when nothing is registered it looks up
// the first active T of the loaded scenes and registers that one, so a
// component read before its own creation handler has run is kept later.
//
// A second T that comes to life while one is registered removes its own scene
// object. Derived components that extend the creation handler call
// RegisterInstance() first and stop when it returns false.
//
// The registration and the quitting flag are per application start.
template <class T>
class VostrelSingleton : public Engine::Component {
public:
    // The registered instance, or nullptr when no T is active (or the
    // application is quitting).
    static T* Instance() {
        Registration& state = Registration::Shared();
        if (!state.Stored() && !state.ApplicationIsQuitting) {
            state.Instance = Registration::FindActive();
        }
        return state.Stored();
    }

protected:
    VostrelSingleton() = default;

    void OnCreate() override { RegisterInstance(); }

    // Registers this component, or, when another T is registered already,
    // requests the destruction of this component's scene object. Returns true
    // when this component is the registered instance.
    bool RegisterInstance() { return Registration::Shared().Register(static_cast<T*>(this)); }

    void OnApplicationQuit() override { Registration::Shared().Quit(static_cast<T*>(this)); }

private:
    struct SceneBound {};
    using Registration = Detail::SingletonRegistration<T, SceneBound>;
};

}  // namespace Vostrel::Scripts::Utilities
