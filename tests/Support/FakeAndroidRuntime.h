#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Services/AndroidBridge.h"

namespace TestSupport {

// A recording stand-in for the Android runtime. Out of the box it is a phone
// with a vibrator:
//   class PLAYER_ACTIVITY_CLASS, static "currentActivity" -> object "activity";
//   activity.getSystemService(...) -> object "vibrator";
//   vibrator: any void call, hasVibrator / hasAmplitudeControl -> true;
//   class "android.os.VibrationEffect": createOneShot / createWaveform -> object "effect";
//   class "android.os.Build$VERSION": static int "SDK_INT" = the API level.
// Objects are named by labels (a class by its name). Every reference handed
// out is counted until released.
//
// Each call is recorded as a text:
//   "find android.os.VibrationEffect"                  class look-up
//   "get android.os.Build$VERSION.SDK_INT"             static field read
//   "android.os.VibrationEffect.createOneShot(long 90, int 255)"   static call
//   "vibrator.vibrate(effect)"                         instance call
//   "release effect"                                   reference released
// Arguments read "long 5", "int 5", "long[] {1, 2}", "int[] {1, 2}",
// "\"text\"" and an object's label.
class FakeAndroidRuntime final : public Engine::AndroidRuntime {
public:
    static constexpr const char* ACTIVITY = "activity";
    static constexpr const char* VIBRATOR = "vibrator";
    static constexpr const char* EFFECT = "effect";
    static constexpr const char* VIBRATION_EFFECT = "android.os.VibrationEffect";
    static constexpr const char* BUILD_VERSION = "android.os.Build$VERSION";

    explicit FakeAndroidRuntime(int apiLevel = 30);

    // Makes a phone of that API level and installs it in the bridge.
    static std::shared_ptr<FakeAndroidRuntime> Install(int apiLevel = 30);

    // --- configuration
    void SetApiLevel(int apiLevel);
    void AddClass(const std::string& className);
    void RemoveClass(const std::string& className);
    // An empty label makes the field read as null.
    void SetStaticObjectField(const std::string& className, const std::string& field, const std::string& label);
    void SetStaticIntField(const std::string& className, const std::string& field, int value);
    // The object a method of `target` (a label or class name) returns; empty: an absent result.
    void SetObjectResult(const std::string& target, const std::string& method, const std::string& label);
    void SetBoolResult(const std::string& target, const std::string& method, bool value);
    // Any call, field read or class look-up of that member (method, field or
    // class name) throws Engine::AndroidBridgeError(message).
    void ThrowOn(const std::string& member, const std::string& message);
    void ClearThrows() { _throws.clear(); }

    // --- records
    struct Call {
        std::string Text;
        std::string Target;
        std::string Member;
        Engine::AndroidArgs Args;
    };
    const std::vector<Call>& Calls() const { return _calls; }
    std::vector<std::string> Texts() const;
    // Only the method calls (static and instance), in order.
    std::vector<std::string> MethodTexts() const;
    void ClearCalls() { _calls.clear(); }
    // References handed out and not yet released.
    int LiveRefs() const { return static_cast<int>(_live.size()); }
    // Releases of references that were not live, and calls on them.
    int BadRefUses() const { return _badRefUses; }

    // --- the runtime
    Engine::AndroidRef FindClass(const std::string& className) override;
    Engine::AndroidRef GetStaticObjectField(Engine::AndroidRef cls, const std::string& field) override;
    std::int32_t GetStaticIntField(Engine::AndroidRef cls, const std::string& field) override;
    Engine::AndroidRef CallStaticObjectMethod(Engine::AndroidRef cls, const std::string& method,
                                              const Engine::AndroidArgs& args) override;
    bool CallStaticBoolMethod(Engine::AndroidRef cls, const std::string& method,
                              const Engine::AndroidArgs& args) override;
    void CallStaticVoidMethod(Engine::AndroidRef cls, const std::string& method,
                              const Engine::AndroidArgs& args) override;
    Engine::AndroidRef CallObjectMethod(Engine::AndroidRef object, const std::string& method,
                                        const Engine::AndroidArgs& args) override;
    bool CallBoolMethod(Engine::AndroidRef object, const std::string& method, const Engine::AndroidArgs& args) override;
    void CallVoidMethod(Engine::AndroidRef object, const std::string& method, const Engine::AndroidArgs& args) override;
    void Release(Engine::AndroidRef ref) override;

private:
    using Key = std::pair<std::string, std::string>;

    std::string LabelOf(Engine::AndroidRef ref);
    std::string Describe(const Engine::AndroidArg& arg) const;
    std::string CallText(const std::string& target, const std::string& member, const Engine::AndroidArgs& args) const;
    void Record(std::string text, std::string target, std::string member, Engine::AndroidArgs args = {});
    void MaybeThrow(const std::string& member) const;
    Engine::AndroidRef NewRef(const std::string& label);
    Engine::AndroidRef ObjectResult(const std::string& target, const std::string& method);
    bool BoolResult(const std::string& target, const std::string& method);

    std::set<std::string> _classes;
    std::map<Key, std::string> _staticObjects;
    std::map<Key, int> _staticInts;
    std::map<Key, std::string> _objectResults;
    std::map<Key, bool> _boolResults;
    std::map<std::string, std::string> _throws;
    std::map<Engine::AndroidRef, std::string> _live;
    Engine::AndroidRef _nextRef = 1;
    int _badRefUses = 0;
    std::vector<Call> _calls;
};

}  // namespace TestSupport
