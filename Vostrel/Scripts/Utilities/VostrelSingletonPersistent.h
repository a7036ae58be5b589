#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/Utilities/SingletonRegistration.h"

namespace Vostrel::Scripts::Utilities {

namespace Detail {

// The unqualified name of a type: "AudioManager" for Vostrel::Scripts::Audio::AudioManager.
template <class T>
std::string ShortTypeName() {
    const char* mangled = typeid(T).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(mangled);
    // Drop the namespaces (but not those inside template arguments).
    std::size_t end = name.find('<');
    std::size_t scope = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

}  // namespace Detail

// Base of a component type T (T derives from VostrelSingletonPersistent<T>)
// of which the application holds one instance that survives scene loads.
//
// Instance() registers the first active T of the loaded scenes, or, when there
// is none, creates a scene object "_<TypeName>" with a fresh T; either way the
// instance's object is kept across scene loads. It returns nullptr only once
// the application is quitting.
//
// A registered component whose object was destroyed (or is about to be) counts
// as none. A second T that comes to life while one is registered removes its
// own scene object; derived components that extend the creation handler call
// RegisterInstance() first and stop when it returns false.
//
// The registration and the quitting flag are per application start.
template <class T>
class VostrelSingletonPersistent : public Engine::Component {
public:
    static T* Instance() {
        Registration& state = Registration::Shared();
        if (!state.Stored() && !state.ApplicationIsQuitting) {
            Engine::Application& app = Engine::Application::Current();
            T* found = Registration::FindActive();
            if (!found) {
                Engine::SceneObject* holder = app.CreateObject("_" + Detail::ShortTypeName<T>());
                // The creation handler may run during the addition and register it.
                found = holder->AddComponent<T>();
            }
            state.Instance = found;
            app.KeepAcrossScenes(&found->Object());
        }
        return state.Stored();
    }

protected:
    VostrelSingletonPersistent() = default;

    void OnCreate() override { RegisterInstance(); }

    // Registers this component and keeps its object across scene loads, or,
    // when another T is registered already, requests the destruction of this
    // component's scene object. Returns true when this component is the
    // registered instance.
    bool RegisterInstance() {
        T* self = static_cast<T*>(this);
        if (!Registration::Shared().Register(self)) return false;
        Object().GetScene().App().KeepAcrossScenes(&Object());
        return true;
    }

    void OnApplicationQuit() override { Registration::Shared().Quit(static_cast<T*>(this)); }

private:
    struct Persistent {};
    using Registration = Detail::SingletonRegistration<T, Persistent>;
};

}  // namespace Vostrel::Scripts::Utilities
