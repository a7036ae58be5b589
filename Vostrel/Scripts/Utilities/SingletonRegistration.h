#pragma once
#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"

namespace Vostrel::Scripts::Utilities::Detail {

// The registration shared by both singleton bases: the registered instance of
// T and the quitting flag, fresh at every application start. A registered
// component whose object was destroyed (or is about to be, at the end of this
// frame) counts as none.
template <class T, class Tag>
struct SingletonRegistration {
    Engine::Handle<T> Instance;
    bool ApplicationIsQuitting = false;

    static SingletonRegistration& Shared() { return Engine::AppStatic<SingletonRegistration>(); }

    T* Stored() const {
        T* t = Instance.Get();
        if (!t || t->PendingDestroy()) return nullptr;
        return t;
    }

    // First active T of the loaded scenes, in creation order, that is not about to be destroyed.
    static T* FindActive() {
        for (T* t : Engine::Application::Current().FindAll<T>()) {
            if (!t->PendingDestroy()) return t;
        }
        return nullptr;
    }

    // Registers self, or, when another T is registered already, requests the
    // destruction of self's scene object. Returns true when self is registered.
    bool Register(T* self) {
        T* stored = Stored();
        if (stored && stored != self) {
            self->Object().GetScene().App().Destroy(&self->Object());
            return false;
        }
        Instance = self;
        return true;
    }

    void Quit(T* self) {
        Instance.Reset();
        self->Object().GetScene().App().Destroy(&self->Object());
        ApplicationIsQuitting = true;
    }
};

}  // namespace Vostrel::Scripts::Utilities::Detail
