// GameEvent: raise order, registrations changed during a raise, the log record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"

using namespace Vostrel::Scripts::ScriptableEvent;
using Engine::Scene;
using Engine::SceneObject;

namespace {

using Names = std::vector<std::string>;

// Shares one event and one list of names. Answered keeps the order of the answers as well as their
// number, so one comparison checks both.
class GameEvents : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Event = MakeAsset<GameEvent>("Ping");
    }

    // Builds listeners named by `names`, each on its own object, registered
    // with Event in that order; each answer is recorded in Answered.
    std::vector<GameEventListener*> BuildListeners(const Names& names) {
        std::vector<GameEventListener*> out;
        LoadScene([&](Scene& s) {
            for (const std::string& name : names) {
                auto* l = s.CreateObject(name)->AddComponent<GameEventListener>();
                l->Event = Event;
                // The name is copied into the response because the list passed in may be a
                // temporary that is gone by the time the event is raised.
                l->Response.AddStatic([this, name] { Answered.push_back(name); });
                out.push_back(l);
            }
        });
        return out;
    }

    GameEvent* Event = nullptr;
    Names Answered;
};

TEST_F(GameEvents, ListenersAnswerFromTheLastRegisteredAndTheLogFollows) {
    auto listeners = BuildListeners({"A", "B", "C"});
    std::vector<std::size_t> logSizes;
    // Added after the recording response, so each listener also notes how many records exist while
    // it answers. Three zeros show that the record is appended only when the last listener is
    // done.
    for (auto* l : listeners) l->Response.AddStatic([&] { logSizes.push_back(GameEventLogs::Logs().size()); });
    Event->Raise();
    EXPECT_EQ(Answered, (Names{"C", "B", "A"}));
    EXPECT_EQ(logSizes, (std::vector<std::size_t>{0, 0, 0}));
    ASSERT_EQ(GameEventLogs::Logs().size(), 1u);
    EXPECT_EQ(GameEventLogs::Logs()[0].EventName, "Ping");
}

TEST_F(GameEvents, DuplicatesAnswerTwiceAndUnregisteringTakesTheFirstRegistration) {
    auto listeners = BuildListeners({"A", "B"});
    GameEventListener* a = listeners[0];
    Event->RegisterListener(a);  // registrations: A, B, A
    Event->Raise();
    EXPECT_EQ(Answered, (Names{"A", "B", "A"}));
    EXPECT_EQ(Event->RegistrationCount(a), 2u);
    // Taking the first A out of A, B, A leaves B, A, which answers as A, B. Removing the last one
    // instead would leave A, B and answer as B, A.
    Event->UnregisterListener(a);  // B, A
    Answered.clear();
    Event->Raise();
    EXPECT_EQ(Answered, (Names{"A", "B"}));
    Event->UnregisterListener(a);
    Event->UnregisterListener(a);  // not registered: nothing happens
    Answered.clear();
    Event->Raise();
    EXPECT_EQ(Answered, (Names{"B"}));
}

TEST_F(GameEvents, ARaiseWithoutListenersOnlyAppendsTheRecord) {
    Event->Raise();
    Event->Raise();
    EXPECT_TRUE(Answered.empty());
    EXPECT_EQ(GameEventLogs::Logs().size(), 2u);
}

// Responses that change the registrations during a raise. The listeners
// A, B, C, D are registered in this order, so a raise reaches D first.
TEST_F(GameEvents, ChangesDuringARaiseNeverAnswerARegistrationTwiceOrOneThatIsGone) {
    // Act runs once, during the first raise. FirstRaise is what that raise still reaches, and
    // SecondRaise shows the registrations it left behind.
    struct Case {
        const char* Name;
        const char* Actor;  // the listener whose response acts
        std::function<void(std::vector<GameEventListener*>&)> Act;
        Names FirstRaise;
        Names SecondRaise;
    };
    // Indexes: 0 A, 1 B, 2 C, 3 D; E (index 4) starts disabled.
    const std::vector<Case> cases = {
        {"disables itself", "C", [](auto& l) { l[2]->SetEnabled(false); }, {"D", "C", "B", "A"}, {"D", "B", "A"}},
        {"disables a listener already answered", "C", [](auto& l) { l[3]->SetEnabled(false); },
         {"D", "C", "B", "A"},
         {"C", "B", "A"}},
        {"enables a new listener", "C", [](auto& l) { l[4]->SetEnabled(true); }, {"D", "C", "B", "A"},
         {"E", "D", "C", "B", "A"}},
        {"disables a listener not answered yet", "C", [](auto& l) { l[0]->SetEnabled(false); }, {"D", "C", "B"},
         {"D", "C", "B"}},
        {"disables and enables a listener not answered yet", "C",
         [](auto& l) {
             // Enabling again appends a new registration, so the order becomes A, C, D, B. The
             // running raise moves down from C and has already passed the end, so B is not
             // answered this time and comes first in the next raise.
             l[1]->SetEnabled(false);
             l[1]->SetEnabled(true);
         },
         {"D", "C", "A"},
         {"B", "D", "C", "A"}},
        {"deactivates the object of a listener not answered yet", "D", [](auto& l) { l[1]->Object().SetActive(false); },
         {"D", "C", "A"},
         {"D", "C", "A"}},
        {"disables every listener", "D",
         [](auto& l) {
             // The actor D is among them. Its own name is already recorded, and nobody below it is
             // reached.
             for (auto* x : l) x->SetEnabled(false);
         },
         {"D"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto listeners = BuildListeners({"A", "B", "C", "D", "E"});
        // E was registered last and would answer first; disabling it now leaves A, B, C, D
        // registered.
        listeners[4]->SetEnabled(false);
        bool acted = false;
        for (auto* l : listeners) {
            if (l->Object().Name() != c.Actor) continue;
            // Added behind the recording response, so the actor's name is in Answered before it
            // changes the registrations.
            l->Response.AddStatic([&] {
                // Without this guard the second raise would act again and no longer show just the
                // lasting effect of the first.
                if (acted) return;
                acted = true;
                c.Act(listeners);
            });
        }
        Answered.clear();
        Event->Raise();
        EXPECT_EQ(Answered, c.FirstRaise);
        Answered.clear();
        Event->Raise();
        EXPECT_EQ(Answered, c.SecondRaise);
    }
}

TEST_F(GameEvents, AResponseMayRaiseTheSameEventAgainAndTheInnerRaiseRunsFirst) {
    auto listeners = BuildListeners({"A", "B"});
    bool again = true;
    listeners[1]->Response.AddStatic([&] {
        if (!again) return;
        // Cleared before the inner raise; otherwise B would raise again from within it without
        // end.
        again = false;
        Event->Raise();
        Answered.push_back("inner done");
    });
    Event->Raise();
    // The outer raise records B, the inner one runs through B and A, then B's response finishes,
    // and only then does the outer raise go on to A.
    EXPECT_EQ(Answered, (Names{"B", "B", "A", "inner done", "A"}));
    EXPECT_EQ(GameEventLogs::Logs().size(), 2u);
}

TEST_F(GameEvents, InitializeDropsTheRegistrationsOnlyTheFirstTime) {
    auto listeners = BuildListeners({"A", "B"});
    Event->Initialize();
    // The listeners are still enabled but have lost their registrations, which is why A is
    // registered by hand below. The second Initialize has to leave that registration in place.
    EXPECT_EQ(Event->ListenerCount(), 0u);
    Event->RegisterListener(listeners[0]);
    Event->Initialize();
    Event->Raise();
    EXPECT_EQ(Answered, (Names{"A"}));
}

TEST_F(GameEvents, ListenersLeaveWhenTheirSceneIsUnloaded) {
    BuildListeners({"A", "B"});
    EXPECT_EQ(Event->ListenerCount(), 2u);
    // Unloading the scene takes its listeners out of the event, although the event is an asset and
    // lives on.
    LoadScene([](Scene& s) { s.CreateObject("Empty"); }, 1);
    EXPECT_EQ(Event->ListenerCount(), 0u);
    Event->Raise();
    EXPECT_TRUE(Answered.empty());
}

}  // namespace
