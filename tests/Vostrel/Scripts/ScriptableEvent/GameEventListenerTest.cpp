// GameEventListener: registration while enabled, conditions, delayed responses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/StringRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"

using namespace Vostrel::Scripts::ScriptableEvent;
using namespace Vostrel::Scripts::ReferenceValue;
using Engine::LogLevel;
using Engine::Scene;
using Rule = NumberValueComparisonRule;

namespace {

// Gives each test one event and one counter. Listeners from BuildListener share both, so Answers
// is the total over them.
class Listeners : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Event = MakeAsset<GameEvent>("Ping");
    }
    // Builds a scene with one listener on Event and returns a pointer that the scene owns. Event
    // is assigned inside the callback because the listener registers while the scene loads: by the
    // time LoadScene returns, a listener without an Event has already logged its error.
    GameEventListener* BuildListener(const std::string& name = "Listener") {
        GameEventListener* listener = nullptr;
        LoadScene([&](Scene& s) {
            listener = s.CreateObject(name)->AddComponent<GameEventListener>();
            listener->Event = Event;
            listener->Response.AddStatic([this] { ++Answers; });
        });
        return listener;
    }
    GameEvent* Event = nullptr;
    int Answers = 0;
};

TEST_F(Listeners, RegisteredExactlyWhileEnabled) {
    GameEventListener* listener = BuildListener();
    // Exactly one registration, since a second one would make a single raise answer twice.
    EXPECT_EQ(Event->RegistrationCount(listener), 1u);
    listener->SetEnabled(false);
    EXPECT_EQ(Event->ListenerCount(), 0u);
    Event->Raise();
    EXPECT_EQ(Answers, 0);
    listener->SetEnabled(true);
    Event->Raise();
    EXPECT_EQ(Answers, 1);
    // Pointed at another event while enabled: disabling still leaves the first one.
    auto* other = MakeAsset<GameEvent>("Other");
    // Unregistering has to use the event the listener registered with, not the current value of
    // Event; otherwise the old event would keep a disabled listener.
    listener->Event = other;
    listener->SetEnabled(false);
    EXPECT_EQ(Event->ListenerCount(), 0u);
}

TEST_F(Listeners, OnEventRaisedAnswersLikeARaiseWithoutARecord) {
    GameEventListener* listener = BuildListener();
    // Calling the listener directly bypasses GameEvent::Raise, which is where the log record comes
    // from, so the response runs and the log stays empty.
    listener->OnEventRaised();
    EXPECT_EQ(Answers, 1);
    EXPECT_TRUE(GameEventLogs::Logs().empty());
}

TEST_F(Listeners, WithoutEventRegistrationAndUnregistrationLogAMissingObjectError) {
    GameEventListener* listener = nullptr;
    LoadScene([&](Scene& s) { listener = s.CreateObject("Deaf")->AddComponent<GameEventListener>(); });
    const std::string text = "GameEventListener on 'Deaf' has no Event to listen to";
    EXPECT_TRUE(Logs().Has(LogLevel::Error, text));
    listener->SetEnabled(false);
    // One error comes from enabling and one from disabling, as both look for the missing Event.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
    EXPECT_EQ(Event->ListenerCount(), 0u);
}

TEST_F(Listeners, TheConditionDecidesAndIsIgnoredForOtherKindsOrNoReference) {
    auto* i = MakeAsset<IntRef>("I");
    auto* f = MakeAsset<FloatRef>("F");
    auto* f01 = MakeAsset<Float01Ref>("F01");
    auto* b = MakeAsset<BoolRef>("B");
    auto* t = MakeAsset<TransformRef>("T");
    auto* s = MakeAsset<StringRef>("S");
    struct Case {
        const char* Name;
        std::function<void(GameEventListener&)> Configure;
        bool Answers;
    };
    // Each case configures a fresh listener and states whether it answers. The assets are shared,
    // so a case that depends on a value sets it itself.
    const std::vector<Case> cases = {
        {"int below the constant", [&](GameEventListener& l) {
             l.Reference = i;
             // With the constant 3, the value 2 fails 2 >= 3 and the listener stays silent; the
             // next case passes with 3 >= 3.
             l.ResponseIfNumberComparison = Rule::GreaterOrEqual;
             l.CompareToValueInt = 3;
             i->SetValue(2);
         }, false},
        {"int at the constant", [&](GameEventListener& l) {
             l.Reference = i;
             l.ResponseIfNumberComparison = Rule::GreaterOrEqual;
             l.CompareToValueInt = 3;
             i->SetValue(3);
         }, true},
        {"number equal within a millionth", [&](GameEventListener& l) {
             l.Reference = f;
             l.ResponseIfNumberComparison = Rule::EqualTo;
             l.CompareToValueFloat = 100.0f;
             // The difference is about 0.00005. That is more than a millionth, but less than a
             // millionth of 100, which is 0.0001, so equality here fits a tolerance relative to
             // the size of the values.
             f->SetValue(100.00005f);
         }, true},
        {"0..1 number above its constant", [&](GameEventListener& l) {
             l.Reference = f01;
             l.ResponseIfNumberComparison = Rule::GreaterThan;
             l.CompareToValueFloat01 = 0.5f;
             f01->SetValue(0.7f);
         }, true},
        {"0..1 number compared with the number constant", [&](GameEventListener& l) {
             l.Reference = f01;
             l.ResponseIfNumberComparison = Rule::GreaterThan;
             l.CompareToValueFloat = 0.1f;  // not read for a Float01Ref
             // The two constants give opposite results: 0.7 > 0.1 would answer, 0.7 > 0.9 does
             // not. Silence therefore shows which one was read.
             l.CompareToValueFloat01 = 0.9f;
             f01->SetValue(0.7f);
         }, false},
        {"false flag under rule True", [&](GameEventListener& l) {
             l.Reference = b;
             l.CompareToValueBool = BoolValueComparisonRule::True;
             b->SetValue(false);
         }, false},
        {"false flag under a rule outside the enumeration", [&](GameEventListener& l) {
             l.Reference = b;
             // The flag is false as in the case before, yet the listener answers: a rule value
             // that is not in the enumeration does not count as True.
             l.CompareToValueBool = BoolValueComparisonRule{4};
             b->SetValue(false);
         }, true},
        {"number rule outside the enumeration", [&](GameEventListener& l) {
             l.Reference = i;
             // Unlike the flag rule above, an unknown number rule silences the listener.
             l.ResponseIfNumberComparison = Rule{-1};
         }, false},
        {"transform asset", [&](GameEventListener& l) {
             l.Reference = t;
             // The same rule value silenced the int above. Here it is ignored, because a transform
             // has no number to compare.
             l.ResponseIfNumberComparison = Rule{-1};
         }, true},
        {"text asset", [&](GameEventListener& l) { l.Reference = s; }, true},
        {"no reference", [&](GameEventListener&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Loading the new scene drops the listener of the case before; if it stayed registered, it
        // would add its own answers to the counts below.
        GameEventListener* listener = BuildListener();
        listener->HasCondition = true;
        c.Configure(*listener);
        Answers = 0;
        Event->Raise();
        EXPECT_EQ(Answers, c.Answers ? 1 : 0);
        listener->HasCondition = false;  // without it every raise is answered
        Event->Raise();
        // Answers is not reset between the two raises, so the unconditional one adds 1 to the
        // first result: 1 + 1 = 2 or 0 + 1 = 1.
        EXPECT_EQ(Answers, c.Answers ? 2 : 1);
    }
}

TEST_F(Listeners, ADelayFromAValueAssetIsReadAtTheRaiseAndCountedInRealTime) {
    auto* delay = MakeAsset<FloatRef>("Delay");
    GameEventListener* listener = BuildListener();
    listener->UseDelay = true;
    listener->DelayType = FloatOrFloatRef::RefValue;
    listener->FloatDelay = 100.0f;  // not read
    listener->RefDelay = delay;
    delay->SetValue(2.0f);
    RunFrames(1);
    // At scale 0 game time stands still, so a delay counted in game time would never run out. The
    // answer below can only come from real time.
    Engine::Time::SetScale(0.0f);
    Event->Raise();
    // The change comes after the raise. Were the asset read later, the answer would be due at 5 s
    // and missing at the 121st frame.
    delay->SetValue(5.0f);
    EXPECT_EQ(Answers, 0);
    RunFrames(119);  // 1.98 s
    EXPECT_EQ(Answers, 0);
    RunFrames(2);  // 2.02 s
    EXPECT_EQ(Answers, 1);
    // Goes well past the later value of 5 s as well, to show that the raise is answered once and
    // not again.
    RunSeconds(5.0f);
    EXPECT_EQ(Answers, 1);
}

TEST_F(Listeners, EachRaiseSchedulesItsOwnDelayedResponse) {
    GameEventListener* listener = BuildListener();
    listener->UseDelay = true;
    listener->FloatDelay = 0.5f;
    Event->Raise();
    // The raises happen at 0 s and 0.25 s, so the answers are due at 0.5 s and 0.75 s. The checks
    // at 0.55 s and 0.85 s see 1 and then 2; a second raise that replaced the first would leave 0
    // at the first check.
    RunSeconds(0.25f);
    Event->Raise();
    RunSeconds(0.3f);
    EXPECT_EQ(Answers, 1);
    RunSeconds(0.3f);
    EXPECT_EQ(Answers, 2);
}

TEST_F(Listeners, ADelayTypeOutsideTheEnumerationReadsTheValueAsset) {
    auto* delay = MakeAsset<FloatRef>("Delay");
    delay->SetValue(1.0f);
    GameEventListener* listener = BuildListener();
    listener->UseDelay = true;
    listener->DelayType = FloatOrFloatRef{7};
    // The two sources are told apart by time: the constant 0 would have answered by 0.5 s, while
    // the asset's 1 s is over only at the second check, at 1.1 s.
    listener->FloatDelay = 0.0f;
    listener->RefDelay = delay;
    Event->Raise();
    RunSeconds(0.5f);
    EXPECT_EQ(Answers, 0);
    RunSeconds(0.6f);
    EXPECT_EQ(Answers, 1);
}

TEST_F(Listeners, AMissingDelayAssetIsLoggedAndTheOtherListenersStillAnswer) {
    GameEventListener* broken = nullptr;
    LoadScene([&](Scene& s) {
        for (const char* name : {"First", "Broken"}) {
            auto* l = s.CreateObject(name)->AddComponent<GameEventListener>();
            l->Event = Event;
            l->Response.AddStatic([this] { ++Answers; });
            // Overwritten on each pass, so it ends up as the last one, "Broken". Being registered
            // last, that listener is also reached first, and "First" answers only if the raise
            // goes on after the failure.
            broken = l;
        }
    });
    broken->UseDelay = true;
    broken->DelayType = FloatOrFloatRef::RefValue;
    Event->Raise();
    RunSeconds(1.0f);
    EXPECT_EQ(Answers, 1);
    EXPECT_TRUE(
        Logs().Has(LogLevel::Error, "GameEventListener on 'Broken' reads its delay from RefDelay, but none is set"));
    // The raise also ran to its end, where the record is appended.
    EXPECT_EQ(GameEventLogs::Logs().size(), 1u);
}

TEST_F(Listeners, ADelayedResponseSkipsADestroyedListenerButNotADisabledOne) {
    GameEventListener* stays = nullptr;
    GameEventListener* goes = nullptr;
    std::vector<std::string> answered;
    LoadScene([&](Scene& s) {
        for (const char* name : {"Stays", "Goes"}) {
            auto* l = s.CreateObject(name)->AddComponent<GameEventListener>();
            l->Event = Event;
            l->UseDelay = true;
            l->FloatDelay = 1.0f;
            // Capturing name by value copies only a pointer, which stays valid because it points
            // to a string literal. The vector is captured by reference and lives until the test
            // ends, after the delayed responses have run.
            l->Response.AddStatic([&answered, name] { answered.push_back(name); });
            (std::string(name) == "Stays" ? stays : goes) = l;
        }
    });
    Event->Raise();
    // Disabling the listener and deactivating its object after the raise removes it from later
    // raises but does not cancel the response already scheduled. Destroying the other listener's
    // object does.
    stays->SetEnabled(false);
    stays->Object().SetActive(false);
    App().Destroy(&goes->Object());
    RunSeconds(1.5f);
    EXPECT_EQ(answered, (std::vector<std::string>{"Stays"}));
    // Skipping the destroyed listener is silent; it is not reported as an error.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(Listeners, TheConditionIsTestedAtTheRaiseOnly) {
    auto* flag = MakeAsset<BoolRef>("Flag");
    GameEventListener* listener = BuildListener();
    listener->UseDelay = true;
    listener->FloatDelay = 0.5f;
    listener->HasCondition = true;
    listener->Reference = flag;  // rule True
    Event->Raise();              // false: nothing is scheduled
    flag->SetValue(true);
    // Twice the delay, so a response that had been scheduled and tested late, with the flag now
    // true, would have shown up.
    RunSeconds(1.0f);
    EXPECT_EQ(Answers, 0);
    Event->Raise();  // true: scheduled, and not tested again when it fires
    flag->SetValue(false);
    RunSeconds(1.0f);
    EXPECT_EQ(Answers, 1);
}

}  // namespace
