// A writer that goes on past a failing subscriber: the notification ends at
// the failing handler, the error is logged with the subscriber's owner, and
// the writer's next steps run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/CallbackList.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Support/AppFixture.h"
#include "Support/ThrowingSubscriber.h"

namespace {

using Engine::LogLevel;
using TestSupport::ThrowingSubscriber;

// Supplies two objects whose names tell the log contexts apart: Writer is handed to GuardWrite,
// while Thrower owns the failing subscriber.
class GuardWriteTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, because App() is used right after it.
        AppFixture::SetUp();
        Writer = App().CreateObject("Writer");
        Thrower = App().CreateObject("Thrower")->AddComponent<ThrowingSubscriber>();
    }
    // Joins text and context into one string per error, so comparing the whole vector also proves
    // that no further error was logged.
    std::vector<std::string> ErrorContexts() {
        std::vector<std::string> out;
        for (const Engine::LogEntry& e : Logs().Entries()) {
            if (e.Level == LogLevel::Error) out.push_back(e.Text + " @ " + e.Context);
        }
        return out;
    }
    Engine::SceneObject* Writer = nullptr;
    ThrowingSubscriber* Thrower = nullptr;
};

TEST_F(GuardWriteTest, AFailingSubscriberEndsTheNotificationIsLoggedWithItsOwnerAndTheWriterGoesOn) {
    Engine::CallbackList<> list;
    std::vector<std::string> calls;
    list.Add([&] { calls.push_back("before"); });
    // Registered with its component, which gives the entry an owner to name; the lambdas around it
    // have none.
    list.Add(Thrower, &ThrowingSubscriber::Throw);
    list.Add([&] { calls.push_back("after"); });

    // GuardWrite catches what the notification throws and reports it as false.
    const bool clean = Engine::GuardWrite(Writer, [&] { list.Invoke(); });
    calls.push_back("writer's next step");

    EXPECT_FALSE(clean);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "writer's next step"}));
    EXPECT_EQ(ErrorContexts(), std::vector<std::string>{std::string(ThrowingSubscriber::FAILURE) + " @ Thrower"});
    // Without the guard the failure still reaches the caller.
    EXPECT_THROW(list.Invoke(), std::runtime_error);
}

TEST_F(GuardWriteTest, NestedListsNameTheSubscriberOfTheListTheWriterWroteTo) {
    Engine::CallbackList<> inner;
    inner.Add(Thrower, &ThrowingSubscriber::Throw);
    // Passes the notification on to a second list, so one failure travels through two subscribers
    // with different owners.
    struct Relay : Engine::Component {
        Engine::CallbackList<>* Next = nullptr;
        void Pass() { Next->Invoke(); }
    };
    auto* relay = App().CreateObject("Relay")->AddComponent<Relay>();
    relay->Next = &inner;
    Engine::CallbackList<> relayed;
    relayed.Add(relay, &Relay::Pass);

    EXPECT_FALSE(Engine::GuardWrite(Writer, [&] { relayed.Invoke(); }));
    // The exception leaves the inner list at Thrower and the outer one at Relay; the context is
    // Relay, the owner in the list that the guarded write invoked.
    EXPECT_EQ(ErrorContexts(), std::vector<std::string>{std::string(ThrowingSubscriber::FAILURE) + " @ Relay"});
}

TEST_F(GuardWriteTest, WithoutAnOwnerObjectTheWriterIsTheContext) {
    Engine::CallbackList<> list;
    list.Add([] { throw std::runtime_error("lambda failed"); });
    // A failure noted by an earlier, already handled notification is not reused.
    Engine::CallbackList<> earlier;
    earlier.Add(Thrower, &ThrowingSubscriber::Throw);
    // Fails with an owner but outside any guard, so a remembered Thrower could leak into the next
    // report.
    EXPECT_THROW(earlier.Invoke(), std::runtime_error);

    EXPECT_FALSE(Engine::GuardWrite(Writer, [&] { list.Invoke(); }));
    // A write that does not throw returns true and adds no error, which the single entry below
    // confirms.
    EXPECT_TRUE(Engine::GuardWrite(Writer, [] {}));
    EXPECT_EQ(ErrorContexts(), std::vector<std::string>{"lambda failed @ Writer"});
}

}  // namespace
