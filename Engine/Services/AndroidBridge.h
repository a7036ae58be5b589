#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

// The engine's bridge to the classes of the Android application runtime.
// Desktop builds have no runtime: IsAvailable() is false and every call
// throws AndroidBridgeError. The Android glue (or a test) installs a runtime
// per application.

// A failure on the platform side (class or method missing, bad arguments, a
// platform exception) or a call that cannot be made.
class AndroidBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A platform reference as the runtime hands it out; 0 is null.
using AndroidRef = std::uint64_t;

class AndroidObject;

// One typed argument of a platform call.
class AndroidArg {
public:
    enum class Kind { Long, Int, LongArray, IntArray, String, Object };

    static AndroidArg Long(std::int64_t v) { return AndroidArg(v); }
    static AndroidArg Int(std::int32_t v) { return AndroidArg(v); }
    static AndroidArg LongArray(std::vector<std::int64_t> v) { return AndroidArg(std::move(v)); }
    static AndroidArg IntArray(std::vector<std::int32_t> v) { return AndroidArg(std::move(v)); }
    static AndroidArg String(std::string v) { return AndroidArg(std::move(v)); }
    // A reference to the object; the handle keeps owning it.
    static AndroidArg Object(const AndroidObject& object);

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    std::int64_t AsLong() const { return std::get<std::int64_t>(_value); }
    std::int32_t AsInt() const { return std::get<std::int32_t>(_value); }
    const std::vector<std::int64_t>& AsLongArray() const { return std::get<std::vector<std::int64_t>>(_value); }
    const std::vector<std::int32_t>& AsIntArray() const { return std::get<std::vector<std::int32_t>>(_value); }
    const std::string& AsString() const { return std::get<std::string>(_value); }
    AndroidRef AsObject() const { return std::get<ObjectRef>(_value).Ref; }

    bool operator==(const AndroidArg&) const = default;

private:
    struct ObjectRef {
        AndroidRef Ref = 0;
        bool operator==(const ObjectRef&) const = default;
    };
    using Value = std::variant<std::int64_t, std::int32_t, std::vector<std::int64_t>, std::vector<std::int32_t>,
                               std::string, ObjectRef>;
    template <class V>
    explicit AndroidArg(V v) : _value(std::move(v)) {}
    Value _value;
};

using AndroidArgs = std::vector<AndroidArg>;

// The platform side. Every reference it returns is owned by the caller and
// handed back through Release exactly once. Failures throw AndroidBridgeError.
class AndroidRuntime {
public:
    virtual ~AndroidRuntime() = default;

    // 0 when there is no such class.
    virtual AndroidRef FindClass(const std::string& className) = 0;
    // 0 when the field holds null.
    virtual AndroidRef GetStaticObjectField(AndroidRef cls, const std::string& field) = 0;
    virtual std::int32_t GetStaticIntField(AndroidRef cls, const std::string& field) = 0;

    virtual AndroidRef CallStaticObjectMethod(AndroidRef cls, const std::string& method, const AndroidArgs& args) = 0;
    virtual bool CallStaticBoolMethod(AndroidRef cls, const std::string& method, const AndroidArgs& args) = 0;
    virtual void CallStaticVoidMethod(AndroidRef cls, const std::string& method, const AndroidArgs& args) = 0;

    virtual AndroidRef CallObjectMethod(AndroidRef object, const std::string& method, const AndroidArgs& args) = 0;
    virtual bool CallBoolMethod(AndroidRef object, const std::string& method, const AndroidArgs& args) = 0;
    virtual void CallVoidMethod(AndroidRef object, const std::string& method, const AndroidArgs& args) = 0;

    virtual void Release(AndroidRef ref) = 0;
};

// Owning handle to a platform object; releases it when destroyed, reset or
// assigned over. Move-only. A null handle throws on every call.
class AndroidObject {
public:
    AndroidObject() = default;
    AndroidObject(std::shared_ptr<AndroidRuntime> runtime, AndroidRef ref);
    ~AndroidObject();
    AndroidObject(AndroidObject&& other) noexcept;
    AndroidObject& operator=(AndroidObject&& other) noexcept;
    AndroidObject(const AndroidObject&) = delete;
    AndroidObject& operator=(const AndroidObject&) = delete;

    bool IsNull() const { return _ref == 0; }
    explicit operator bool() const { return _ref != 0; }
    AndroidRef Ref() const { return _ref; }
    void Reset();

    // Instance calls; an absent object result is a null handle.
    AndroidObject CallObject(const std::string& method, const AndroidArgs& args = {}) const;
    bool CallBool(const std::string& method, const AndroidArgs& args = {}) const;
    void Call(const std::string& method, const AndroidArgs& args = {}) const;

protected:
    AndroidRuntime& Live(const char* what) const;
    const std::shared_ptr<AndroidRuntime>& Runtime() const { return _runtime; }

private:
    std::shared_ptr<AndroidRuntime> _runtime;
    AndroidRef _ref = 0;
};

// Owning handle to a platform class.
class AndroidClass : public AndroidObject {
public:
    AndroidClass() = default;
    AndroidClass(std::shared_ptr<AndroidRuntime> runtime, AndroidRef ref, std::string className);

    const std::string& ClassName() const { return _className; }

    // Static field reads; an object field holding null gives a null handle.
    AndroidObject GetStaticObject(const std::string& field) const;
    std::int32_t GetStaticInt(const std::string& field) const;

    // Static calls; an absent object result is a null handle.
    AndroidObject CallStaticObject(const std::string& method, const AndroidArgs& args = {}) const;
    bool CallStaticBool(const std::string& method, const AndroidArgs& args = {}) const;
    void CallStatic(const std::string& method, const AndroidArgs& args = {}) const;

private:
    std::string _className;
};

class AndroidBridge {
public:
    // The engine's Android player activity class; its static "currentActivity"
    // holds the running activity.
    static constexpr const char* PLAYER_ACTIVITY_CLASS = "org.mergeracer.engine.PlayerActivity";

    // True when a runtime is installed (on Android only, or in tests).
    static bool IsAvailable();
    // Installs the runtime of the running application (null removes it).
    static void SetRuntime(std::shared_ptr<AndroidRuntime> runtime);
    static std::shared_ptr<AndroidRuntime> Runtime();

    // The class of that name, or a null handle when the runtime has none.
    // Throws AndroidBridgeError when the bridge is not available.
    static AndroidClass FindClass(const std::string& className);
};

}  // namespace Engine
