// EventRaiser: the moments it raises at, its delay, what it raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"
#include "Vostrel/Scripts/Utilities/EventRaiser.h"
#include "Vostrel/Scripts/Utilities/KeyboardEventRaiser.h"

using namespace Vostrel::Scripts::ScriptableEvent;
using namespace Vostrel::Scripts::Utilities;
using Engine::LogLevel;
using Engine::Scene;
using Moment = EventRaiser::ExecutionTime;

namespace {

class Raisers : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Event = MakeAsset<GameEvent>("Go");
    }
    // Loads a scene holding one raiser. The fields are set inside the builder, which is early
    // enough for the Created and Enabled moments: both already count one raise when LoadScene
    // returns.
    EventRaiser* BuildRaiser(Moment moment, float delay = 0.0f) {
        EventRaiser* raiser = nullptr;
        LoadScene([&](Scene& s) {
            raiser = s.CreateObject("Raiser")->AddComponent<EventRaiser>();
            raiser->RaiseExecutionTime = moment;
            raiser->Delay = delay;
            raiser->Event = Event;
        });
        return raiser;
    }
    // Counts the entries of the shared event log, not the raises of one raiser, so a test with
    // several cases clears the log between them.
    std::size_t Raises() const { return GameEventLogs::Logs().size(); }
    GameEvent* Event = nullptr;
};

TEST_F(Raisers, EachSettingRaisesAtItsOwnMoments) {
    struct Case {
        Moment Setting;
        // Raises counted after: load, first frame, Raise(), disable, enable, Raise() again.
        std::vector<std::size_t> Expected;
    };
    // Each number is a running total. Under Callback, the first Raise() brings it to 1, disabling
    // and enabling leave it there, and the second Raise() makes it 2. Under the other settings
    // Raise() adds nothing. Enabled counts the load as its first enabling, so it reaches 2 after
    // the switch off and on. The value 9 matches no setting and stays silent throughout.
    const Case cases[] = {
        {Moment::Callback, {0, 0, 1, 1, 1, 2}},
        {Moment::Created, {1, 1, 1, 1, 1, 1}},
        {Moment::Enabled, {1, 1, 1, 1, 2, 2}},
        {Moment::Disabled, {0, 0, 0, 1, 1, 1}},
        {Moment::FirstFrame, {0, 1, 1, 1, 1, 1}},
        {Moment{9}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Setting));
        GameEventLogs::ClearLogs();
        EventRaiser* raiser = BuildRaiser(c.Setting);
        std::vector<std::size_t> seen;
        seen.push_back(Raises());
        RunFrames(1);
        seen.push_back(Raises());
        raiser->Raise();
        seen.push_back(Raises());
        raiser->SetEnabled(false);
        seen.push_back(Raises());
        raiser->SetEnabled(true);
        seen.push_back(Raises());
        raiser->Raise();
        seen.push_back(Raises());
        EXPECT_EQ(seen, c.Expected);
        raiser->RaiseExecutionTime = Moment::Callback;  // quiet while the next case unloads this scene
    }
}

TEST_F(Raisers, TheRaiserSceneObjectIsTheSender) {
    EventRaiser* raiser = BuildRaiser(Moment::Callback);
    raiser->Raise();
    ASSERT_EQ(Raises(), 1u);
    EXPECT_EQ(GameEventLogs::Logs()[0].Sender.Get(), &raiser->Object());
}

TEST_F(Raisers, ADelayWaitsForGameTime) {
    // At scale 0 no game time passes, so three seconds of frames leave the one-second delay
    // untouched.
    Engine::Time::SetScale(0.0f);
    BuildRaiser(Moment::Enabled, 1.0f);
    RunSeconds(3.0f);
    EXPECT_EQ(Raises(), 0u);
    Engine::Time::SetScale(1.0f);
    RunFrames(59);  // 0.98 s of game time
    EXPECT_EQ(Raises(), 0u);
    // Frame 61 lies at about 1.02 s of game time, just past the delay.
    RunFrames(2);
    EXPECT_EQ(Raises(), 1u);
}

TEST_F(Raisers, ADelayedRaiseEndsWithoutRaisingWhenTheObjectIsDeactivated) {
    // Callback keeps the later reactivation from raising by itself, so any raise counted here
    // could only come from the delayed one.
    EventRaiser* raiser = BuildRaiser(Moment::Callback, 0.5f);
    raiser->Raise();
    RunSeconds(0.25f);
    // Switched off halfway through the 0.5 s delay. Switching on again must neither resume nor
    // restart the wait.
    raiser->Object().SetActive(false);
    raiser->Object().SetActive(true);
    RunSeconds(1.0f);
    EXPECT_EQ(Raises(), 0u);
    raiser->Raise();
    RunSeconds(0.25f);
    // Destroying the object during a second wait must end that wait too.
    App().Destroy(&raiser->Object());
    RunSeconds(1.0f);
    EXPECT_EQ(Raises(), 0u);
}

TEST_F(Raisers, AResponseListTypeInvokesTheListInstead) {
    // The value 5, which is neither ResponseList nor the default, must take the same path as
    // ResponseList.
    for (auto type : {EventRaiser::EventType::ResponseList, EventRaiser::EventType{5}}) {
        SCOPED_TRACE(static_cast<int>(type));
        int invoked = 0;
        EventRaiser* raiser = BuildRaiser(Moment::Callback);
        raiser->Type = type;
        raiser->ResponseList.AddStatic([&] { ++invoked; });
        raiser->Raise();
        EXPECT_EQ(invoked, 1);
        // BuildRaiser has set Event as well, so a count of zero shows that the list replaces the
        // event instead of adding to it.
        EXPECT_EQ(Raises(), 0u);
        raiser->ResponseList.Clear();
        raiser->Raise();  // an empty list is skipped
    }
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(Raisers, RaisingWithoutAnEventIsLoggedAndTheSceneGoesOn) {
    EventRaiser* raiser = nullptr;
    EventRaiser* after = nullptr;
    LoadScene([&](Scene& s) {
        raiser = s.CreateObject("Mute")->AddComponent<EventRaiser>();
        raiser->RaiseExecutionTime = Moment::Created;
        // Created after the raiser that has no event; its single raise shows that the failure did
        // not stop the rest of the load.
        after = s.CreateObject("After")->AddComponent<EventRaiser>();
        after->RaiseExecutionTime = Moment::Created;
        after->Event = Event;
    });
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "EventRaiser on 'Mute' has no Event to raise"));
    EXPECT_EQ(Raises(), 1u);
}

TEST_F(Raisers, TheKeyboardRaiserIsConfigurationOnly) {
    KeyboardEventRaiser* keys = nullptr;
    LoadScene([&](Scene& s) {
        keys = s.CreateObject("Keys")->AddComponent<KeyboardEventRaiser>();
        keys->Key = 32;
        keys->Event = Event;
    });
    // Key and Event are both set, yet frames alone raise nothing.
    RunFrames(3);
    EXPECT_EQ(Raises(), 0u);
}

}  // namespace
