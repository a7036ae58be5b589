// Rules of Engine::CallbackList: add order, duplicates, removal of the last
// equal entry, invocation over a snapshot, throwing handlers, empty lists.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"

using Engine::CallbackList;

namespace {

std::vector<std::string> g_calls;

struct Named {
    explicit Named(std::string tag) : Tag(std::move(tag)) {}
    std::string Tag;
    void Hit() { g_calls.push_back(Tag); }
    void Other() { g_calls.push_back(Tag + "-other"); }
    void Take(int v, const std::string& s) { g_calls.push_back(Tag + ":" + std::to_string(v) + s); }
};

class CallbackListRules : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    std::vector<std::string> InvokeAndTake(const CallbackList<>& list) {
        g_calls.clear();
        list.Invoke();
        return std::move(g_calls);
    }
};

using Calls = std::vector<std::string>;

TEST_F(CallbackListRules, InvokesInAddOrderWithTheSameArguments) {
    Named a("a"), b("b"), c("c");
    CallbackList<int, const std::string&> list;
    list.Add(&b, &Named::Take);
    list.Add(&a, &Named::Take);
    list.Add([](int v, const std::string& s) { g_calls.push_back("fn:" + std::to_string(v) + s); });
    list.Add(&c, &Named::Take);
    list.Invoke(7, "x");
    EXPECT_EQ(g_calls, (Calls{"b:7x", "a:7x", "fn:7x", "c:7x"}));
}

TEST_F(CallbackListRules, DuplicatesRunOnceForEachAdd) {
    Named a("a");
    CallbackList<> list;
    list.Add(&a, &Named::Hit);
    list.Add(&a, &Named::Hit);
    EXPECT_EQ(InvokeAndTake(list), (Calls{"a", "a"}));
    list.Remove(&a, &Named::Hit);
    EXPECT_EQ(InvokeAndTake(list), (Calls{"a"}));
    list.Remove(&a, &Named::Hit);
    EXPECT_EQ(InvokeAndTake(list), Calls{});
}

TEST_F(CallbackListRules, RemoveTakesOutTheLastEqualEntryOnly) {
    Named a("a"), b("b");
    struct Case {
        const char* Name;
        void (*Remove)(CallbackList<>&, Named&, Named&);
        Calls Expected;
    };
    const Case cases[] = {
        // [a, b, a, a-other]: the later a goes, the earlier one keeps its place.
        {"same owner and method", [](CallbackList<>& l, Named& x, Named&) { l.Remove(&x, &Named::Hit); },
         {"a", "b", "a-other"}},
        // Another method on the same owner is another entry.
        {"other method", [](CallbackList<>& l, Named& x, Named&) { l.Remove(&x, &Named::Other); }, {"a", "b", "a"}},
        // The same method on another owner is another entry.
        {"other owner", [](CallbackList<>& l, Named&, Named& y) { l.Remove(&y, &Named::Hit); }, {"a", "a", "a-other"}},
        // Not in the list: nothing changes.
        {"absent", [](CallbackList<>& l, Named&, Named& y) { l.Remove(&y, &Named::Other); },
         {"a", "b", "a", "a-other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CallbackList<> list;
        list.Add(&a, &Named::Hit);
        list.Add(&b, &Named::Hit);
        list.Add(&a, &Named::Hit);
        list.Add(&a, &Named::Other);
        c.Remove(list, a, b);
        EXPECT_EQ(InvokeAndTake(list), c.Expected);
    }
}

TEST_F(CallbackListRules, TokensIdentifyFunctionEntries) {
    CallbackList<> list;
    auto first = list.Add([] { g_calls.push_back("1"); });
    auto second = list.Add([] { g_calls.push_back("2"); });
    EXPECT_NE(first, second);
    list.Remove(first);
    list.Remove(first);  // already gone: nothing happens
    EXPECT_EQ(InvokeAndTake(list), (Calls{"2"}));
    list.Remove(second);
    EXPECT_TRUE(list.Empty());
}

TEST_F(CallbackListRules, RemovingATokenThatNamesNoEntryChangesNothing) {
    Named a("a"), b("b");
    struct Case {
        const char* Name;
        CallbackList<>::Token Token;
    };
    // A token list whose last entries are member functions: a token that names
    // nothing must not reach them.
    const Case cases[] = {{"zero", 0}, {"never handed out", 999}, {"already removed", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CallbackList<> list;
        auto removed = list.Add([] { g_calls.push_back("gone"); });
        ASSERT_EQ(removed, 1u);
        list.Remove(removed);
        list.Add([] { g_calls.push_back("fn"); });
        list.Add(&a, &Named::Hit);
        list.Add(&b, &Named::Hit);
        list.Remove(c.Token);
        EXPECT_EQ(InvokeAndTake(list), (Calls{"fn", "a", "b"}));
    }
}

TEST_F(CallbackListRules, AnInvocationRunsOverTheListAsItStoodWhenItBegan) {
    CallbackList<> list;
    Named late("late"), victim("victim");
    CallbackList<>::Token self = 0;
    // First handler: removes itself, removes a later entry and adds a new one.
    self = list.Add([&] {
        g_calls.push_back("first");
        list.Remove(self);
        list.Remove(&victim, &Named::Hit);
        list.Add(&late, &Named::Hit);
    });
    list.Add(&victim, &Named::Hit);
    EXPECT_EQ(InvokeAndTake(list), (Calls{"first", "victim"}));
    // The changes take effect from the next invocation on.
    EXPECT_EQ(InvokeAndTake(list), (Calls{"late"}));
}

TEST_F(CallbackListRules, AThrowingHandlerEndsTheInvocationAndReachesTheCaller) {
    Named a("a"), b("b");
    CallbackList<> list;
    list.Add(&a, &Named::Hit);
    list.Add([] { throw std::runtime_error("handler failed"); });
    list.Add(&b, &Named::Hit);
    try {
        list.Invoke();
        FAIL() << "the exception did not reach the caller";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "handler failed");
    }
    EXPECT_EQ(g_calls, (Calls{"a"}));
    // The list itself is untouched: the next invocation starts from the top again.
    g_calls.clear();
    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_EQ(g_calls, (Calls{"a"}));
}

TEST_F(CallbackListRules, AnEmptyListIsSkipped) {
    CallbackList<int> list;
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Count(), 0u);
    list.Invoke(1);  // nothing to call
    list.Add([](int) { g_calls.push_back("x"); });
    EXPECT_FALSE(list.Empty());
    list.Clear();
    EXPECT_TRUE(list.Empty());
    list.Invoke(2);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace

namespace {
struct Subscriber : Engine::Component {
    int Calls = 0;
    void Hit() { ++Calls; }
};
class CallbackListOwners : public TestSupport::AppFixture {};
}  // namespace

TEST_F(CallbackListOwners, AnEntryWhoseOwnerWasDestroyedIsSkipped) {
    Subscriber* gone = App().CreateObject("Gone")->AddComponent<Subscriber>();
    Subscriber* stays = App().CreateObject("Stays")->AddComponent<Subscriber>();
    Engine::CallbackList<> list;
    list.Add(gone, &Subscriber::Hit);
    list.Add(stays, &Subscriber::Hit);
    App().Destroy(&gone->Object());
    RunFrames(1);
    list.Invoke();
    EXPECT_EQ(stays->Calls, 1);
}
