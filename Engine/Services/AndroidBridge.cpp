/*
 * Forwards calls on platform objects and classes to the installed runtime and owns the references
 * that come back. AndroidBridge keeps that runtime in shared state; FindClass wraps a class
 * reference in a handle, and calls on it can yield further handles. Each handle shares ownership
 * of the runtime it came from, so it can still release its reference after another runtime is
 * installed. A handle holds both a runtime and a non-zero reference, or neither.
 */
#include "Engine/Services/AndroidBridge.h"

#include <utility>

#include "Engine/Core/AppStatic.h"

namespace Engine {
namespace {

struct BridgeState {
    std::shared_ptr<AndroidRuntime> Runtime;
};

BridgeState& State() { return AppStatic<BridgeState>(); }

}  // namespace

// Only the reference number is copied, so the object must stay alive until the call that uses this
// argument is done; a null object gives 0.
AndroidArg AndroidArg::Object(const AndroidObject& object) { return AndroidArg(ObjectRef{object.Ref()}); }

// ---------------------------------------------------------------- AndroidObject

AndroidObject::AndroidObject(std::shared_ptr<AndroidRuntime> runtime, AndroidRef ref)
    : _runtime(ref ? std::move(runtime) : nullptr), _ref(_runtime ? ref : 0) {}

AndroidObject::~AndroidObject() { Reset(); }

AndroidObject::AndroidObject(AndroidObject&& other) noexcept
    : _runtime(std::move(other._runtime)), _ref(std::exchange(other._ref, 0)) {}

AndroidObject& AndroidObject::operator=(AndroidObject&& other) noexcept {
    // Without this check, assigning a handle to itself would release the reference it is meant to
    // keep.
    if (this != &other) {
        Reset();
        _runtime = std::move(other._runtime);
        _ref = std::exchange(other._ref, 0);
    }
    return *this;
}

void AndroidObject::Reset() {
    // The handle is emptied first, so it is already null while Release runs and a nested Reset
    // does nothing; the local pointer keeps the runtime alive until then.
    AndroidRef ref = std::exchange(_ref, 0);
    std::shared_ptr<AndroidRuntime> runtime = std::move(_runtime);
    _runtime.reset();
    if (ref && runtime) {
        // The destructor and the noexcept move assignment come through here, where an escaping
        // exception would end the program.
        try {
            runtime->Release(ref);
        } catch (...) {
            // A release that fails leaves nothing for us to undo.
        }
    }
}

AndroidRuntime& AndroidObject::Live(const char* what) const {
    if (!_ref || !_runtime) throw AndroidBridgeError(std::string("Cannot call '") + what + "' on a null Android object");
    return *_runtime;
}

AndroidObject AndroidObject::CallObject(const std::string& method, const AndroidArgs& args) const {
    AndroidRuntime& rt = Live(method.c_str());
    // A result of 0 becomes a null handle, because the constructor then drops the runtime too.
    return AndroidObject(_runtime, rt.CallObjectMethod(_ref, method, args));
}

bool AndroidObject::CallBool(const std::string& method, const AndroidArgs& args) const {
    return Live(method.c_str()).CallBoolMethod(_ref, method, args);
}

void AndroidObject::Call(const std::string& method, const AndroidArgs& args) const {
    Live(method.c_str()).CallVoidMethod(_ref, method, args);
}

// ---------------------------------------------------------------- AndroidClass

AndroidClass::AndroidClass(std::shared_ptr<AndroidRuntime> runtime, AndroidRef ref, std::string className)
    : AndroidObject(std::move(runtime), ref), _className(std::move(className)) {}

AndroidObject AndroidClass::GetStaticObject(const std::string& field) const {
    AndroidRuntime& rt = Live(field.c_str());
    return AndroidObject(Runtime(), rt.GetStaticObjectField(Ref(), field));
}

std::int32_t AndroidClass::GetStaticInt(const std::string& field) const {
    return Live(field.c_str()).GetStaticIntField(Ref(), field);
}

AndroidObject AndroidClass::CallStaticObject(const std::string& method, const AndroidArgs& args) const {
    AndroidRuntime& rt = Live(method.c_str());
    return AndroidObject(Runtime(), rt.CallStaticObjectMethod(Ref(), method, args));
}

bool AndroidClass::CallStaticBool(const std::string& method, const AndroidArgs& args) const {
    return Live(method.c_str()).CallStaticBoolMethod(Ref(), method, args);
}

void AndroidClass::CallStatic(const std::string& method, const AndroidArgs& args) const {
    Live(method.c_str()).CallStaticVoidMethod(Ref(), method, args);
}

// ---------------------------------------------------------------- AndroidBridge

bool AndroidBridge::IsAvailable() { return State().Runtime != nullptr; }

void AndroidBridge::SetRuntime(std::shared_ptr<AndroidRuntime> runtime) { State().Runtime = std::move(runtime); }

std::shared_ptr<AndroidRuntime> AndroidBridge::Runtime() { return State().Runtime; }

AndroidClass AndroidBridge::FindClass(const std::string& className) {
    // This copy keeps the runtime alive through the lookup even if SetRuntime replaces it
    // meanwhile.
    std::shared_ptr<AndroidRuntime> rt = State().Runtime;
    if (!rt) throw AndroidBridgeError("The Android runtime is not available");
    AndroidRef ref = rt->FindClass(className);
    return AndroidClass(rt, ref, className);
}

}  // namespace Engine
