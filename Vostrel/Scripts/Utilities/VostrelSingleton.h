#pragma once
#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"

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
        State& state = Shared();
        if (!IsStored(state) && !state.ApplicationIsQuitting) {
            state.Instance = FindActive();
        }
        return Stored(state);
    }

protected:
    VostrelSingleton() = default;

    void OnCreate() override { RegisterInstance(); }

    // Registers this component, or, when another T is registered already,
    // requests the destruction of this component's scene object. Returns true
    // when this component is the registered instance.
    bool RegisterInstance() {
        State& state = Shared();
        T* self = static_cast<T*>(this);
        T* stored = Stored(state);
        if (stored && stored != self) {
            Object().GetScene().App().Destroy(&Object());
            return false;
        }
        state.Instance = self;
        return true;
    }

    void OnApplicationQuit() override {
        State& state = Shared();
        state.Instance.Reset();
        Object().GetScene().App().Destroy(&Object());
        state.ApplicationIsQuitting = true;
    }

private:
    struct State {
        Engine::Handle<T> Instance;
        bool ApplicationIsQuitting = false;
    };

    static State& Shared() { return Engine::AppStatic<State>(); }

    static T* Stored(const State& state) {
        T* t = state.Instance.Get();
        if (!t || t->PendingDestroy()) return nullptr;
        return t;
    }
    static bool IsStored(const State& state) { return Stored(state) != nullptr; }

    // First active T of the loaded scenes, in creation order, that is not
    // about to be destroyed.
    static T* FindActive() {
        for (T* t : Engine::Application::Current().FindAll<T>()) {
            if (!t->PendingDestroy()) return t;
        }
        return nullptr;
    }
};

}  // namespace Vostrel::Scripts::Utilities
