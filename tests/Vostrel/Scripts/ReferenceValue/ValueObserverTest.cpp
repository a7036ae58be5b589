// ValueObserver: activation, subscription while enabled, conditions, failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/ResponseList.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ReferenceValue/ValueObserver.h"

using namespace Vostrel::Scripts::ReferenceValue;
using Engine::Component;
using Engine::Handle;
using Engine::LogLevel;
using Engine::Scene;
using Engine::SceneObject;
using Rule = NumberValueComparisonRule;

namespace {

// Writes an IntRef from its handlers: at creation, before its first frame and
// in its first per-frame handler.
class EarlyWriter : public Component {
public:
    // Assigned after AddComponent has returned, while the scene is still being built. OnCreate
    // dereferences it, so the handlers must not run before the building function is done.
    Handle<IntRef> Target;
    // Limits the per-frame write to one; otherwise every further frame would write 3 again and
    // spoil the counts of answers.
    bool FramesDone = false;

protected:
    void OnCreate() override { Target->SetValue(1); }
    void OnFirstFrame() override { Target->SetValue(2); }
    void OnFrame() override {
        if (FramesDone) return;
        FramesDone = true;
        Target->SetValue(3);
    }
};

// Deactivates an object in its first per-frame handler.
class Deactivator : public Component {
public:
    SceneObject* Target = nullptr;

protected:
    void OnFrame() override {
        if (Target) Target->SetActive(false);
        // Cleared so that the object is deactivated only once and a test can activate it again
        // without having it switched off in the next frame.
        Target = nullptr;
    }
};

class ValueObservers : public TestSupport::AppFixture {
protected:
    // Adds an observer of `reference` on a new object; its response counts into Answers.
    ValueObserver* AddObserver(Scene& s, RefValue* reference, bool waitUntilStart = true) {
        // The fields are set while the scene is being built, before the observer comes to life, so
        // its very first enabling already sees the reference and the waiting flag.
        auto* o = s.CreateObject("Observer")->AddComponent<ValueObserver>();
        o->Reference = reference;
        o->WaitUntilStart = waitUntilStart;
        o->OnReferenceChanged.AddStatic([this] { ++Answers; });
        return o;
    }
    // Sums the answers of every observer a test adds, so it cannot tell which of them answered.
    int Answers = 0;
};

// The writer stores 1, 2 and 3 by the end of the first frame and none of them is answered. The
// observer becomes active in that frame, so the later write of 4 is the first to count, and the
// missed ones are not made up for.
TEST_F(ValueObservers, ByDefaultWritesUntilTheEndOfTheFirstFrameAreIgnored) {
    auto* level = MakeAsset<IntRef>("Level");
    ValueObserver* observer = nullptr;
    LoadScene([&](Scene& s) {
        observer = AddObserver(s, level);
        s.CreateObject("Writer")->AddComponent<EarlyWriter>()->Target = level;
    });
    EXPECT_EQ(level->Value(), 1);  // the creation write happened
    RunFrames(1);
    EXPECT_EQ(level->Value(), 3);
    EXPECT_EQ(Answers, 0);
    EXPECT_TRUE(observer->IsActive());
    RunFrames(1);
    level->SetValue(4);
    EXPECT_EQ(Answers, 1);
}

// All three writes count: the one at creation is answered before loading returns, and the first
// frame adds those of 2 and 3.
TEST_F(ValueObservers, WithoutWaitingAWriteDuringSceneCreationIsAnswered) {
    auto* level = MakeAsset<IntRef>("Level");
    LoadScene([&](Scene& s) {
        AddObserver(s, level, /*waitUntilStart*/ false);
        s.CreateObject("Writer")->AddComponent<EarlyWriter>()->Target = level;
    });
    EXPECT_EQ(Answers, 1);
    RunFrames(1);
    EXPECT_EQ(Answers, 3);
}

// The object is switched off during the frame that should have ended the wait. Activating it again
// does not restart the wait, so even three more frames leave the observer inactive.
TEST_F(ValueObservers, DeactivatedBeforeTheEndOfItsFirstFrameItStaysInactiveForGood) {
    auto* level = MakeAsset<IntRef>("Level");
    ValueObserver* observer = nullptr;
    LoadScene([&](Scene& s) {
        observer = AddObserver(s, level);
        s.CreateObject("Deactivator")->AddComponent<Deactivator>()->Target = &observer->Object();
    });
    RunFrames(1);
    EXPECT_FALSE(observer->Object().ActiveSelf());
    observer->Object().SetActive(true);
    RunFrames(3);
    level->SetValue(5);
    EXPECT_EQ(Answers, 0);
    EXPECT_FALSE(observer->IsActive());
    EXPECT_EQ(level->OnValueChanged.Count(), 1u);  // subscribed again, but never answering
}

TEST_F(ValueObservers, SubscribedExactlyWhileEnabledAndActiveAcrossReenabling) {
    auto* level = MakeAsset<IntRef>("Level");
    ValueObserver* observer = nullptr;
    LoadScene([&](Scene& s) { observer = AddObserver(s, level); });
    // Gets past the initial wait, so that from here on only enabling and disabling decide what is
    // answered.
    RunFrames(2);
    level->SetValue(1);
    EXPECT_EQ(Answers, 1);
    observer->SetEnabled(false);
    // Disabling unsubscribes at once, without a frame in between, so the write of 2 reaches
    // nobody.
    EXPECT_TRUE(level->OnValueChanged.Empty());
    level->SetValue(2);
    EXPECT_EQ(Answers, 1);
    // Enabling again subscribes immediately and the wait is not repeated: the write of 3 is
    // answered with no frame run. Compare the observer that was switched off before its wait had
    // ended.
    observer->SetEnabled(true);
    level->SetValue(3);
    EXPECT_EQ(Answers, 2);
    // Scene data may answer directly.
    observer->ResponseToValueChange();
    EXPECT_EQ(Answers, 3);
}

TEST_F(ValueObservers, ConditionsDecideWhichWritesAreAnswered) {
    auto* i = MakeAsset<IntRef>("I");
    auto* f = MakeAsset<FloatRef>("F");
    auto* f01 = MakeAsset<Float01Ref>("F01");
    auto* b = MakeAsset<BoolRef>("B");
    auto* t = MakeAsset<TransformRef>("T");
    auto* rightBool = MakeAsset<BoolRef>("RightBool");
    auto* rightInt = MakeAsset<IntRef>("RightInt");
    auto* rightFloat = MakeAsset<FloatRef>("RightFloat");
    auto* rightUnit = MakeAsset<Float01Ref>("RightUnit");
    SceneObject* holder = nullptr;  // an object of the current case's scene

    struct Case {
        const char* Name;
        RefValue* Reference;
        std::function<void(ValueObserver&)> Configure;
        // Writes and Answered run in parallel: the n-th flag tells whether the n-th write must be
        // answered.
        std::vector<std::function<void()>> Writes;
        std::vector<bool> Answered;
    };
    // The inner function copies the value, because it runs long after the parameter of this helper
    // has gone.
    auto writeInt = [&](int v) { return std::function<void()>([=] { i->SetValue(v); }); };
    auto writeFloat = [&](float v) { return std::function<void()>([=] { f->SetValue(v); }); };
    auto writeUnit = [&](float v) { return std::function<void()>([=] { f01->SetValue(v); }); };
    auto writeBool = [&](bool v) { return std::function<void()>([=] { b->SetValue(v); }); };
    // The last two cases share the rule value 9, which never holds. The integer writes therefore
    // go unanswered, while the transform writes are answered, because a transform has no
    // comparison and the condition cannot hold them back.
    const std::vector<Case> cases = {
        {"int at least 3", i,
         [](ValueObserver& o) {
             // Writing 3 twice is answered twice: a response follows every write that meets the
             // condition, not only a change of the value or of the result.
             o.ResponseIfNumberComparison = Rule::GreaterOrEqual;
             o.CompareToValueInt = 3;
         },
         {writeInt(2), writeInt(3), writeInt(3), writeInt(5)},
         {false, true, true, true}},
        {"number equal to 100", f,
         [](ValueObserver& o) {
             // Equality here is the tolerant one: 100.00005 is within a millionth of 100 and is
             // answered, 100.0002 is not.
             o.ResponseIfNumberComparison = Rule::EqualTo;
             o.CompareToValueFloat = 100.0f;
         },
         {writeFloat(100.00005f), writeFloat(100.0002f), writeFloat(100.0f)},
         {true, false, true}},
        {"0..1 number below a half", f01,
         [](ValueObserver& o) {
             o.ResponseIfNumberComparison = Rule::LessThan;
             o.CompareToValueFloat01 = 0.5f;
         },
         {writeUnit(0.2f), writeUnit(0.7f), writeUnit(-3.0f)},
         {true, false, true}},
        {"flag rule False", b, [](ValueObserver& o) { o.CompareToValueBool = BoolValueComparisonRule::False; },
         {writeBool(true), writeBool(false), writeBool(false)},
         {false, true, true}},
        {"flag equal to a true flag asset", b,
         [&](ValueObserver& o) {
             o.CompareToValueBool = BoolValueComparisonRule::False;  // not read
             o.UsingRefValueForComparison = true;
             o.CompareToValueBoolRef = rightBool;
             // With the assets equal on true, the write of true is answered and false is not, the
             // reverse of what the rule False would give.
             rightBool->SetValue(true);
         },
         {writeBool(true), writeBool(false)},
         {true, false}},
        {"int at most an int asset", i,
         [&](ValueObserver& o) {
             o.ResponseIfNumberComparison = Rule::LessOrEqual;
             o.CompareToValueInt = 100;  // not read
             o.UsingRefValueForComparison = true;
             o.CompareToValueIntRef = rightInt;
             // The limit is 4, so 4 is answered and 5 is not; the constant 100 would have let both
             // through.
             rightInt->SetValue(4);
         },
         {writeInt(4), writeInt(5)},
         {true, false}},
        {"number above a number asset", f,
         [&](ValueObserver& o) {
             o.ResponseIfNumberComparison = Rule::GreaterThan;
             o.UsingRefValueForComparison = true;
             o.CompareToValueFloatRef = rightFloat;
             // The rule is strict: -1 is not above -1, while 0 is.
             rightFloat->SetValue(-1.0f);
         },
         {writeFloat(-1.0f), writeFloat(0.0f)},
         {false, true}},
        {"0..1 number equal to a 0..1 asset", f01,
         [&](ValueObserver& o) {
             o.ResponseIfNumberComparison = Rule::EqualTo;
             o.UsingRefValueForComparison = true;
             o.CompareToValueFloat01Ref = rightUnit;
             // The write of 7 is answered because the 0..1 asset limits it to 1, which then equals
             // this right side.
             rightUnit->SetValue(1.0f);
         },
         {writeUnit(0.5f), writeUnit(7.0f)},
         {false, true}},
        {"rule outside the enumeration", i, [](ValueObserver& o) { o.ResponseIfNumberComparison = Rule{9}; },
         {writeInt(0), writeInt(-5)},
         {false, false}},
        {"transform asset ignores the condition", t,
         [](ValueObserver& o) { o.ResponseIfNumberComparison = Rule{9}; },
         {[&] { t->SetValue(&holder->GetTransform()); }, [&] { t->SetToNull(); }},
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ValueObserver* observer = nullptr;
        LoadScene([&](Scene& s) {
            // Waiting is turned off so that the writes right after loading are heard without
            // running a frame.
            observer = AddObserver(s, c.Reference, /*waitUntilStart*/ false);
            observer->HasCondition = true;
            c.Configure(*observer);
        });
        // The transform case reads this variable only when its write runs, since its scene did not
        // exist when the table was built. It must therefore be set before the loop over the
        // writes.
        holder = &observer->Object();
        std::vector<bool> answered;
        for (const auto& write : c.Writes) {
            // Answers keeps counting across the cases, so each write is judged by whether the
            // count grew.
            const int before = Answers;
            write();
            answered.push_back(Answers > before);
        }
        EXPECT_EQ(answered, c.Answered);
        // Without the condition every write is answered.
        observer->HasCondition = false;
        const int before = Answers;
        for (const auto& write : c.Writes) write();
        // An exact count also shows that the observers of earlier cases are gone: the assets are
        // shared between cases, and a leftover subscription would add answers.
        EXPECT_EQ(Answers - before, static_cast<int>(c.Writes.size()));
    }
}

// The error ends up in the log and does not stop the loading. Enabling and disabling each report
// once, and the frames after that add nothing.
TEST_F(ValueObservers, WithoutReferenceEnablingAndDisablingLogAMissingObjectError) {
    ValueObserver* observer = nullptr;
    auto* level = MakeAsset<IntRef>("Level");
    LoadScene([&](Scene& s) {
        observer = s.CreateObject("Lonely")->AddComponent<ValueObserver>();
        s.CreateObject("After")->AddComponent<EarlyWriter>()->Target = level;
    });
    const std::string text = "ValueObserver on 'Lonely' has no Reference to observe";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, text));
    EXPECT_EQ(level->Value(), 1);  // the objects after it came to life
    observer->SetEnabled(false);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
    RunFrames(2);  // the scene goes on
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
}

// The observer's error passes through the notification and back to whoever wrote the asset, which
// is why a broken condition affects more than the observer itself.
TEST_F(ValueObservers, AMissingRightSideAssetFailsTheWriteAndIsNotAnswered) {
    auto* level = MakeAsset<IntRef>("Level");
    int later = 0;
    LoadScene([&](Scene& s) {
        ValueObserver* o = AddObserver(s, level, /*waitUntilStart*/ false);
        o->HasCondition = true;
        o->UsingRefValueForComparison = true;  // CompareToValueIntRef is not set
    });
    // Added after loading, so it stands behind the observer in the list and would be called next
    // if the notification went on.
    level->OnValueChanged.Add([&] { ++later; });
    Engine::ResponseList writer;  // scene data writing the asset
    writer.Add(level, &IntRef::SetValue, 7);
    // The list catches the error and logs it, so the test continues and can look at what the
    // failed write left behind.
    writer.Invoke();
    // The value is stored before the listeners are notified, so it stays although the notification
    // failed.
    EXPECT_EQ(level->Value(), 7);
    EXPECT_EQ(Answers, 0);
    EXPECT_EQ(later, 0);  // the failure ended that notification
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Comparison of 'Level' has no IntRef to compare with"));
}

TEST_F(ValueObservers, ADestroyedObserverLeavesNothingBehind) {
    auto* level = MakeAsset<IntRef>("Level");
    auto* other = MakeAsset<IntRef>("Other");
    ValueObserver* first = nullptr;
    ValueObserver* second = nullptr;
    LoadScene([&](Scene& s) {
        first = AddObserver(s, level, false);
        second = AddObserver(s, level, false);
    });
    EXPECT_EQ(level->OnValueChanged.Count(), 2u);
    // Pointed at another asset while enabled: disabling still leaves the first one.
    second->Reference = other;
    second->SetEnabled(false);
    // The count drops from 2 to 1, so the observer left the asset it had subscribed to. Going by
    // the current Reference would have left a stale entry in the first asset.
    EXPECT_EQ(level->OnValueChanged.Count(), 1u);
    App().Destroy(&first->Object());
    App().Destroy(&second->Object());
    // One frame runs after the destruction before the lists are checked. The first observer was
    // still enabled, so its subscription must have gone through the destruction alone.
    RunFrames(1);
    EXPECT_TRUE(level->OnValueChanged.Empty());
    EXPECT_TRUE(other->OnValueChanged.Empty());
    level->SetValue(1);
    EXPECT_EQ(Answers, 0);
}

}  // namespace
