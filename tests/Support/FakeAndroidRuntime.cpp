/*
 * Answers Android bridge calls from lookup tables and writes each one to a call list. A reference
 * is a number that maps to a label while it is live; calls turn the reference back into its label,
 * and the label with the member name is the key to the configured answer. Calls on a reference
 * follow one order: resolve it, record the call, raise a configured failure, then look up the
 * answer. So a call that fails by configuration is still in the record, while one on a dead
 * reference is not.
 */
#include "Support/FakeAndroidRuntime.h"

#include <sstream>

namespace TestSupport {

using Engine::AndroidArg;
using Engine::AndroidArgs;
using Engine::AndroidBridgeError;
using Engine::AndroidRef;

// Only the three classes listed here can be found at first. The tables are keyed by owner label
// and member name, so the activity, vibrator and effect need no object behind them, only entries
// under their labels.
FakeAndroidRuntime::FakeAndroidRuntime(int apiLevel) {
    const std::string player = Engine::AndroidBridge::PLAYER_ACTIVITY_CLASS;
    _classes = {player, VIBRATION_EFFECT, BUILD_VERSION};
    _staticObjects[{player, "currentActivity"}] = ACTIVITY;
    _staticInts[{BUILD_VERSION, "SDK_INT"}] = apiLevel;
    _objectResults[{ACTIVITY, "getSystemService"}] = VIBRATOR;
    _objectResults[{VIBRATION_EFFECT, "createOneShot"}] = EFFECT;
    _objectResults[{VIBRATION_EFFECT, "createWaveform"}] = EFFECT;
    _boolResults[{VIBRATOR, "hasVibrator"}] = true;
    _boolResults[{VIBRATOR, "hasAmplitudeControl"}] = true;
}

// The bridge and the caller share ownership, so a test can go on configuring and inspecting the
// same runtime that the bridge calls.
std::shared_ptr<FakeAndroidRuntime> FakeAndroidRuntime::Install(int apiLevel) {
    auto fake = std::make_shared<FakeAndroidRuntime>(apiLevel);
    Engine::AndroidBridge::SetRuntime(fake);
    return fake;
}

void FakeAndroidRuntime::SetApiLevel(int apiLevel) { _staticInts[{BUILD_VERSION, "SDK_INT"}] = apiLevel; }
void FakeAndroidRuntime::AddClass(const std::string& className) { _classes.insert(className); }
// Only the class look-up is affected: fields and results set for the class stay in their tables
// and answer again after AddClass.
void FakeAndroidRuntime::RemoveClass(const std::string& className) { _classes.erase(className); }

void FakeAndroidRuntime::SetStaticObjectField(const std::string& className, const std::string& field,
                                              const std::string& label) {
    // This does not register the class. FindClass returns 0 for it until AddClass is called, so a
    // new class needs both.
    _staticObjects[{className, field}] = label;
}

void FakeAndroidRuntime::SetStaticIntField(const std::string& className, const std::string& field, int value) {
    _staticInts[{className, field}] = value;
}

void FakeAndroidRuntime::SetObjectResult(const std::string& target, const std::string& method,
                                         const std::string& label) {
    _objectResults[{target, method}] = label;
}

void FakeAndroidRuntime::SetBoolResult(const std::string& target, const std::string& method, bool value) {
    _boolResults[{target, method}] = value;
}

// The key is the member name alone, so the failure hits that name on every target. A second call
// for the same name replaces the message.
void FakeAndroidRuntime::ThrowOn(const std::string& member, const std::string& message) { _throws[member] = message; }

std::vector<std::string> FakeAndroidRuntime::Texts() const {
    std::vector<std::string> out;
    for (const Call& c : _calls) out.push_back(c.Text);
    return out;
}

std::vector<std::string> FakeAndroidRuntime::MethodTexts() const {
    std::vector<std::string> out;
    for (const Call& c : _calls) {
        // rfind with position 0 tests only the start of the text, so it acts as a prefix check.
        // The trailing space keeps a call on a label such as "getter" in the list.
        if (c.Text.rfind("find ", 0) == 0 || c.Text.rfind("get ", 0) == 0 || c.Text.rfind("release ", 0) == 0) continue;
        out.push_back(c.Text);
    }
    return out;
}

// ---------------------------------------------------------------- helpers

std::string FakeAndroidRuntime::LabelOf(AndroidRef ref) {
    // Every use of a reference as a call target passes through here, so a released or made-up one
    // is counted and then reported as a bridge error. Reference 0 always ends up here as well,
    // because numbering starts at 1.
    auto it = _live.find(ref);
    if (it == _live.end()) {
        ++_badRefUses;
        throw AndroidBridgeError("Stale or unknown reference " + std::to_string(ref));
    }
    return it->second;
}

std::string FakeAndroidRuntime::Describe(const AndroidArg& arg) const {
    std::ostringstream out;
    // Shared by both array kinds; the separator comes before every element but the first, and an
    // empty array prints as "{}".
    auto list = [&out](const auto& values) {
        out << "{";
        for (std::size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
        out << "}";
    };
    switch (arg.GetKind()) {
        case AndroidArg::Kind::Long: out << "long " << arg.AsLong(); break;
        case AndroidArg::Kind::Int: out << "int " << arg.AsInt(); break;
        case AndroidArg::Kind::LongArray: out << "long[] "; list(arg.AsLongArray()); break;
        case AndroidArg::Kind::IntArray: out << "int[] "; list(arg.AsIntArray()); break;
        case AndroidArg::Kind::String: out << '"' << arg.AsString() << '"'; break;
        case AndroidArg::Kind::Object: {
            // An object argument that is not live prints as "null" and is not counted as a bad
            // use, unlike a dead call target. This lets a null argument be passed and recorded.
            auto it = _live.find(arg.AsObject());
            out << (it == _live.end() ? std::string("null") : it->second);
            break;
        }
    }
    return out.str();
}

std::string FakeAndroidRuntime::CallText(const std::string& target, const std::string& member,
                                         const AndroidArgs& args) const {
    std::string text = target + "." + member + "(";
    // For target "vibrator", member "vibrate" and the arguments long 5 and int 7 the result is
    // "vibrator.vibrate(long 5, int 7)".
    for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + Describe(args[i]);
    return text + ")";
}

void FakeAndroidRuntime::Record(std::string text, std::string target, std::string member, AndroidArgs args) {
    _calls.push_back(Call{std::move(text), std::move(target), std::move(member), std::move(args)});
}

void FakeAndroidRuntime::MaybeThrow(const std::string& member) const {
    auto it = _throws.find(member);
    if (it != _throws.end()) throw AndroidBridgeError(it->second);
}

AndroidRef FakeAndroidRuntime::NewRef(const std::string& label) {
    // Each hand-out gets a fresh number, even for a label that is already live. Finding the same
    // class twice therefore gives two references, and both must be released before LiveRefs drops
    // back.
    AndroidRef ref = _nextRef++;
    _live[ref] = label;
    return ref;
}

AndroidRef FakeAndroidRuntime::ObjectResult(const std::string& target, const std::string& method) {
    auto it = _objectResults.find({target, method});
    // A missing entry and an empty label differ: the first acts as an unknown method and throws,
    // the second is a method that returned null, given as 0 with nothing to release.
    if (it == _objectResults.end()) throw AndroidBridgeError("NoSuchMethodError: " + target + "." + method);
    return it->second.empty() ? 0 : NewRef(it->second);
}

bool FakeAndroidRuntime::BoolResult(const std::string& target, const std::string& method) {
    auto it = _boolResults.find({target, method});
    // There is no default answer, so a bool method must be configured before it is called, even
    // where false is wanted.
    if (it == _boolResults.end()) throw AndroidBridgeError("NoSuchMethodError: " + target + "." + method);
    return it->second;
}

// ---------------------------------------------------------------- runtime

AndroidRef FakeAndroidRuntime::FindClass(const std::string& className) {
    // Recorded before the class is checked, so a look-up that finds nothing still shows in the
    // calls. The class name doubles as the member, which is what lets ThrowOn take a class name.
    Record("find " + className, className, className);
    MaybeThrow(className);
    if (_classes.count(className) == 0) return 0;
    return NewRef(className);
}

AndroidRef FakeAndroidRuntime::GetStaticObjectField(AndroidRef cls, const std::string& field) {
    const std::string name = LabelOf(cls);
    Record("get " + name + "." + field, name, field);
    MaybeThrow(field);
    auto it = _staticObjects.find({name, field});
    if (it == _staticObjects.end()) throw AndroidBridgeError("NoSuchFieldError: " + name + "." + field);
    // An empty label reads as a null field and creates no reference; otherwise every read hands
    // out a new one that the caller has to release.
    return it->second.empty() ? 0 : NewRef(it->second);
}

std::int32_t FakeAndroidRuntime::GetStaticIntField(AndroidRef cls, const std::string& field) {
    const std::string name = LabelOf(cls);
    Record("get " + name + "." + field, name, field);
    MaybeThrow(field);
    auto it = _staticInts.find({name, field});
    if (it == _staticInts.end()) throw AndroidBridgeError("NoSuchFieldError: " + name + "." + field);
    return it->second;
}

AndroidRef FakeAndroidRuntime::CallStaticObjectMethod(AndroidRef cls, const std::string& method,
                                                      const AndroidArgs& args) {
    const std::string name = LabelOf(cls);
    // The text is built while the argument references are still live, so it keeps their labels
    // after they are released.
    Record(CallText(name, method, args), name, method, args);
    MaybeThrow(method);
    return ObjectResult(name, method);
}

bool FakeAndroidRuntime::CallStaticBoolMethod(AndroidRef cls, const std::string& method, const AndroidArgs& args) {
    const std::string name = LabelOf(cls);
    Record(CallText(name, method, args), name, method, args);
    MaybeThrow(method);
    return BoolResult(name, method);
}

void FakeAndroidRuntime::CallStaticVoidMethod(AndroidRef cls, const std::string& method, const AndroidArgs& args) {
    const std::string name = LabelOf(cls);
    Record(CallText(name, method, args), name, method, args);
    // No table is consulted, so any void method name is accepted and only ThrowOn can make it
    // fail. The instance version works the same way.
    MaybeThrow(method);
}

AndroidRef FakeAndroidRuntime::CallObjectMethod(AndroidRef object, const std::string& method,
                                                const AndroidArgs& args) {
    const std::string label = LabelOf(object);
    Record(CallText(label, method, args), label, method, args);
    MaybeThrow(method);
    return ObjectResult(label, method);
}

bool FakeAndroidRuntime::CallBoolMethod(AndroidRef object, const std::string& method, const AndroidArgs& args) {
    const std::string label = LabelOf(object);
    Record(CallText(label, method, args), label, method, args);
    MaybeThrow(method);
    return BoolResult(label, method);
}

void FakeAndroidRuntime::CallVoidMethod(AndroidRef object, const std::string& method, const AndroidArgs& args) {
    const std::string label = LabelOf(object);
    Record(CallText(label, method, args), label, method, args);
    MaybeThrow(method);
}

void FakeAndroidRuntime::Release(AndroidRef ref) {
    auto it = _live.find(ref);
    // A double release, or a release of 0, is counted but neither thrown nor recorded, so tests
    // see it through BadRefUses. ThrowOn has no effect on releases.
    if (it == _live.end()) {
        ++_badRefUses;
        return;
    }
    // The label is read from the entry, so the call must be recorded before the entry is erased.
    Record("release " + it->second, it->second, "release");
    _live.erase(it);
}

}  // namespace TestSupport
