/*
 * Drives a whole application through scene loads and frames and checks from outside how objects,
 * components, transforms and process-wide state behave. The small components declared here count
 * or log their callbacks, so a test learns what ran by reading a number or a list. Objects are
 * mostly built inside a LoadScene builder and reached through raw pointers captured there, while a
 * Handle stands in wherever the target may be gone by the time it is read. Destroy and LoadScene
 * by index only queue their work, so a RunFrames call separates such a request from the checks of
 * its outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Value is raised by response list entries and Frames by the frame stage, so the two counters
// never disturb each other.
class Marker : public Component {
public:
    int Value = 0;
    // Grows by one per OnFrame call, which makes it the number of frames the component really ran
    // in.
    int Frames = 0;
    void Bump() { ++Value; }
    void Add(int n) { Value += n; }

protected:
    void OnFrame() override { ++Frames; }
};

// Adds nothing but a type: a lookup for Marker has to find it, and a lookup for OtherMarker has to
// pass over plain markers.
class OtherMarker : public Marker {};

class ObjectModel : public TestSupport::AppFixture {};

}  // namespace

TEST_F(ObjectModel, HandlesReadAbsentOnceTheTargetIsFreedAndThrowOnAccess) {
    SceneObject* o = nullptr;
    Marker* m = nullptr;
    LoadScene([&](Scene& s) {
        o = s.CreateObject("O");
        m = o->AddComponent<Marker>();
    });
    Handle<SceneObject> ho(o);
    Handle<Marker> hm(m);
    Handle<Component> hc(hm);  // widening keeps the target
    EXPECT_EQ(hc.Get(), m);
    // The transform came with the object rather than from AddComponent, yet its handle has to go
    // absent at the same moment.
    Handle<Transform> ht(&o->GetTransform());
    // Only queues the destruction; the frame that follows carries it out.
    App().Destroy(o);
    RunFrames(1);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hm);
    EXPECT_FALSE(ht);
    // Access through the arrow throws instead of yielding null, so Bump never runs on freed
    // memory.
    EXPECT_THROW(hm->Bump(), MissingObjectError);
    // Unset means never given a target. A handle that lost its target also reads false, but
    // IsUnset tells the two apart.
    Handle<Marker> unset;
    EXPECT_TRUE(unset.IsUnset());
    EXPECT_FALSE(hm.IsUnset());
    // A new object reusing the freed slot is not reached through the old handle.
    SceneObject* again = App().CreateObject("Again");
    EXPECT_FALSE(ho);
    EXPECT_EQ(Handle<SceneObject>(again).Get(), again);
}

TEST_F(ObjectModel, LookupsFollowCreationOrderAndActivity) {
    Marker *a = nullptr, *b = nullptr, *c = nullptr;
    SceneObject* root = nullptr;
    LoadScene([&](Scene& s) {
        root = s.CreateObject("Root");
        a = root->AddComponent<Marker>();
        SceneObject* child = s.CreateObject("Child", root);
        b = child->AddComponent<OtherMarker>();
        SceneObject* hidden = s.CreateObject("Hidden", root);
        c = hidden->AddComponent<Marker>();
        // The marker itself stays enabled; its object's inactivity alone takes it out of the
        // default lookups.
        hidden->SetActive(false);
    });
    EXPECT_EQ(App().FindFirst<Marker>(), a);
    EXPECT_EQ(App().FindFirst<OtherMarker>(), b);
    EXPECT_EQ(App().FindAll<Marker>(), (std::vector<Marker*>{a, b}));
    // Passing true brings in components on inactive objects, still in creation order.
    EXPECT_EQ(App().FindAll<Marker>(true), (std::vector<Marker*>{a, b, c}));
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{a, b}));
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{a, b, c}));
    // The search starts at the object itself, so it yields c and not the root's a, even though c's
    // object is inactive.
    EXPECT_EQ(c->Object().GetComponentInParent<Marker>(), c);
    // Here the object stays active and only the component is off, which is enough for FindFirst to
    // move on to b.
    a->SetEnabled(false);
    EXPECT_EQ(App().FindFirst<Marker>(), b);
}

TEST_F(ObjectModel, TransformsConvertBetweenLocalAndWorld) {
    SceneObject* parent = App().CreateObject("Parent");
    SceneObject* child = App().CreateObject("Child", parent);
    parent->GetTransform().SetPosition({1, 2, 3});
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // +z of the parent points along +x after the yaw; scale doubles the offset.
    EXPECT_TRUE(Vector3::ApproxEqual(child->GetTransform().Position(), {3, 2, 3}));
    // The way back runs in reverse: minus the position gives (2, 0, 0), undoing the yaw gives (0,
    // 0, 2), halving gives (0, 0, 1).
    EXPECT_TRUE(Vector3::ApproxEqual(parent->GetTransform().InverseTransformPoint({3, 2, 3}), {0, 0, 1}));
    // World (1, 2, 5) lies (0, 0, 2) from the parent; undoing the yaw turns that into (-2, 0, 0),
    // and the scale of 2 halves it to (-1, 0, 0).
    child->GetTransform().SetPosition({1, 2, 5});
    EXPECT_TRUE(Vector3::ApproxEqual(child->GetTransform().LocalPosition(), {-1, 0, 0}));
    // Re-parenting keeps the world placement unless told otherwise.
    child->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(Vector3::ApproxEqual(child->GetTransform().Position(), {1, 2, 5}));
    // The child never had a turn of its own, so the world rotation it keeps is the parent's yaw.
    EXPECT_TRUE(Quaternion::ApproxEqual(child->GetTransform().Rotation(), Quaternion::Euler(0, 90, 0)));
    // With false the local values stay and the world placement changes. While detached, local
    // equalled world, so (1, 2, 5) is now read relative to the parent.
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_TRUE(Vector3::ApproxEqual(child->GetTransform().LocalPosition(), {1, 2, 5}));
    // A cycle is refused.
    parent->GetTransform().SetParent(&child->GetTransform());
    // The refused call leaves the hierarchy as it was: the parent is still a root.
    EXPECT_EQ(parent->GetTransform().Parent(), nullptr);
}

TEST_F(ObjectModel, TemplateCopiesComeToLifeAfterComposition) {
    struct Counter : Component {
        // Starts at -1 so that a creation callback that never ran differs from one that saw no
        // children.
        int Siblings = -1;
        void OnCreate() override { Siblings = Object().GetTransform().ChildCount(); }
    };
    // Counter is added before the lid exists. Were OnCreate run inside AddComponent it would
    // record 0, so reading 1 later proves that creation waits for the whole builder.
    auto* tpl = MakeAsset<Template>("Box", [](Scene& s) {
        SceneObject* root = s.CreateObject("Box");
        root->AddComponent<Counter>();
        s.CreateObject("Lid", root);
        root->GetTransform().SetPosition({0, 5, 0});
        return root;
    });
    LoadScene([](Scene&) {});
    SceneObject* own = App().Copy(*tpl);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetComponent<Counter>()->Siblings, 1);  // the child existed when creation ran
    EXPECT_TRUE(Vector3::ApproxEqual(own->GetTransform().Position(), {0, 5, 0}));
    // The explicit pose replaces the (0, 5, 0) the builder wrote; it is not added to it.
    SceneObject* placed = App().Copy(*tpl, {1, 0, 0}, Quaternion::Identity());
    EXPECT_TRUE(Vector3::ApproxEqual(placed->GetTransform().Position(), {1, 0, 0}));
    // A template without a builder gives null and a logged error, not an exception.
    auto* broken = MakeAsset<Template>("Broken");
    EXPECT_EQ(App().Copy(*broken), nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Template 'Broken' has no builder"));
}

TEST_F(ObjectModel, SceneLoadReplacesScenesButKeepsKeptObjects) {
    // Handles, because the change of scene frees one of the two and a raw pointer could not show
    // that.
    Handle<SceneObject> kept, dropped;
    App().RegisterScene(1, "One", [&](Scene& s) {
        SceneObject* k = s.CreateObject("Keeper");
        k->AddComponent<Marker>();
        App().KeepAcrossScenes(k);
        kept = k;
        dropped = s.CreateObject("Dropped");
    });
    App().RegisterScene(2, "Two", [](Scene& s) { s.CreateObject("Second"); });
    // Runs the builder before it returns, so both handles are set from here on.
    App().LoadSceneNow(1);
    App().LoadScene(2);
    EXPECT_EQ(App().ActiveScene()->BuildIndex(), 1);  // deferred to the end of the frame
    RunFrames(1);
    EXPECT_EQ(App().ActiveScene()->BuildIndex(), 2);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    // The keeper's component lived through the change and was run in that frame.
    EXPECT_GT(kept->GetComponent<Marker>()->Frames, 0);
    // An unknown index is reported in the log and leaves the current scene in place.
    App().LoadScene(7);
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Scene with build index 7 is not registered"));
    EXPECT_EQ(App().ActiveScene()->BuildIndex(), 2);
}

namespace {
struct Waiter : Component {
    std::vector<std::string> Log;
    // Logs after each of its three waits, so the length of Log shows how far the routine got. The
    // parameter is taken by value because the coroutine reads it again after suspending, when the
    // caller's argument is gone.
    Routine Wait(float s) {
        co_await WaitForSeconds{s};
        Log.push_back("game");
        co_await WaitForRealSeconds{s};
        Log.push_back("real");
        co_await WaitForNextFrame{};
        Log.push_back("next");
    }
};
}  // namespace

TEST_F(ObjectModel, RoutinesWaitOnGameAndRealTimeAndStopWithTheirObject) {
    Waiter* w = nullptr;
    LoadScene([&](Scene& s) { w = s.CreateObject("W")->AddComponent<Waiter>(); });
    Time::SetScale(0.5f);
    w->StartRoutine(w->Wait(0.5f));
    // 59 frames last 0.983 s of real time, which at half scale is 0.492 s of game time, just short
    // of the 0.5 s wait.
    RunFrames(59);  // 59 frames of 1/60 s = 0.49 s of game time... at half speed only 0.245 s
    EXPECT_TRUE(w->Log.empty());
    RunFrames(2);  // 61 frames real = 1.0167 s -> game 0.508 s
    EXPECT_EQ(w->Log, (std::vector<std::string>{"game"}));
    // The game wait ended in frame 60 or 61, so at most 29 frames, or 0.483 s, have passed since
    // then.
    RunFrames(28);  // real time: not yet 0.5 s later
    EXPECT_EQ(w->Log, (std::vector<std::string>{"game"}));
    // Summing 1/60 s in floats does not pin the exact frame in which the real wait ends, so up to
    // five more are allowed; the bound also keeps a stuck routine from looping forever.
    int frames = 0;
    while (w->Log.size() < 2 && frames++ < 5) RunFrames(1);
    EXPECT_EQ(w->Log, (std::vector<std::string>{"game", "real"}));
    RunFrames(1);
    EXPECT_EQ(w->Log, (std::vector<std::string>{"game", "real", "next"}));

    // Deactivating the object stops its routines for good.
    w->Log.clear();
    w->StartRoutine(w->Wait(0.1f));
    w->Object().SetActive(false);
    // The routine is gone as soon as the object is inactive, with no frame in between.
    EXPECT_EQ(App().RoutineCount(), 0u);
    w->Object().SetActive(true);
    // 120 frames are 2 s of real and 1 s of game time, far beyond both 0.1 s waits, so a resumed
    // routine would have logged something.
    RunFrames(120);
    EXPECT_TRUE(w->Log.empty());
}

TEST_F(ObjectModel, ResponseListsSkipDeadTargetsAndLogFailures) {
    Marker *a = nullptr, *b = nullptr;
    LoadScene([&](Scene& s) {
        a = s.CreateObject("A")->AddComponent<Marker>();
        b = s.CreateObject("B")->AddComponent<Marker>();
    });
    ResponseList list;
    list.Add(a, &Marker::Bump).Add(b, &Marker::Add, 5);
    list.Add<Marker>(a, [](Marker&) { throw std::runtime_error("entry failed"); });
    // Placed after the throwing entry on purpose: a total of 1 + 10 = 11 shows that the list
    // carried on past the exception.
    list.Add(a, &Marker::Add, 10);
    list.Invoke();
    EXPECT_EQ(a->Value, 11);
    EXPECT_EQ(b->Value, 5);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "entry failed"));
    App().Destroy(&b->Object());
    RunFrames(1);
    list.Invoke();  // b's entry is skipped
    // The second pass adds 11 again; the throwing entry stops nothing this time either.
    EXPECT_EQ(a->Value, 22);
    ResponseList empty;
    empty.Invoke();
}

TEST_F(ObjectModel, RandomRangesAreSeededAndKeepTheirEnds) {
    std::vector<int> first;
    // For integers the upper end is excluded, so the values are 0, 1 and 2.
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 3));
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    RestartApp();  // same seed, same sequence
    std::vector<int> second;
    for (int i = 0; i < 50; ++i) second.push_back(Random::Range(0, 3));
    EXPECT_EQ(first, second);
    // Equal ends give that very value, although the integer upper end is otherwise excluded.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        // The float range allows its upper end, unlike the integer one.
        EXPECT_LE(f, 1.0f);
    }
}

TEST_F(ObjectModel, ProcessWideStateStartsFreshWithEveryApplication) {
    struct Counters {
        int Hits = 0;
    };
    // AppStatic hands back a reference to one instance per type, so this write is seen by the next
    // call.
    AppStatic<Counters>().Hits = 3;
    Time::SetScale(0.25f);
    EXPECT_EQ(AppStatic<Counters>().Hits, 3);
    RestartApp();
    EXPECT_EQ(AppStatic<Counters>().Hits, 0);
    EXPECT_EQ(Time::Scale(), 1.0f);
    // Never changed in this test; it pins the default step of 0.02 s.
    EXPECT_EQ(Time::PhysicsStep(), 0.02f);
}

TEST_F(ObjectModel, FocusAndQuitReachRunningComponents) {
    struct Listener : Component {
        std::vector<std::string> Seen;
        void OnApplicationFocus(bool f) override { Seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { Seen.push_back("quit"); }
    };
    Listener* l = nullptr;
    LoadScene([&](Scene& s) { l = s.CreateObject("L")->AddComponent<Listener>(); });
    App().SetFocus(false);
    App().SetFocus(true);
    App().Quit();
    // A second request must not send a second "quit" to the components.
    App().Quit();
    EXPECT_EQ(l->Seen, (std::vector<std::string>{"blur", "focus", "quit"}));
    EXPECT_TRUE(App().IsQuitting());
}

namespace {

class StopRecorder : public Component {
public:
    // Points to a list owned by the test, so the entries can be read after the component is gone.
    // It has to be set before the component can be disabled or destroyed, as both callbacks write
    // through it.
    std::vector<std::string>* Calls = nullptr;

protected:
    void OnDisable() override { Calls->push_back("disabled"); }
    void OnDestroyed() override { Calls->push_back("destroyed"); }
};

}  // namespace

TEST_F(ObjectModel, DestroyNowRemovesAComponentBeforeItReturns) {
    std::vector<std::string> calls;
    SceneObject* o = nullptr;
    StopRecorder* r = nullptr;
    LoadScene([&](Scene& s) {
        o = s.CreateObject("O");
        r = o->AddComponent<StopRecorder>();
        r->Calls = &calls;
        o->AddComponent<Marker>();
    });
    Handle<StopRecorder> h(r);
    App().Destroy(r);  // a pending deferred destruction is overtaken, not repeated
    App().DestroyNow(r);
    EXPECT_FALSE(h);
    // The owner's component list is already updated, and the marker beside it is untouched.
    EXPECT_EQ(o->GetComponent<StopRecorder>(), nullptr);
    EXPECT_NE(o->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"disabled", "destroyed"}));
    RunFrames(1);
    // The end of this frame handles queued destructions; the earlier request for the same
    // component must not run the callbacks again.
    EXPECT_EQ(calls.size(), 2u);
    App().DestroyNow(nullptr);
}

TEST_F(ObjectModel, RunningListsFollowEnablingDisablingAndDestructionInCreationOrder) {
    Marker *a = nullptr, *b = nullptr, *c = nullptr;
    SceneObject* hidden = nullptr;
    LoadScene([&](Scene& s) {
        a = s.CreateObject("A")->AddComponent<Marker>();
        b = s.CreateObject("B")->AddComponent<OtherMarker>();
        hidden = s.CreateObject("Hidden");
        c = hidden->AddComponent<Marker>();
        hidden->SetActive(false);
    });
    // Held by reference and read again after each change, so the list has to be updated in place
    // rather than rebuilt elsewhere.
    const std::vector<Marker*>& running = App().Running<Marker>();
    EXPECT_EQ(running, (std::vector<Marker*>{a, b}));
    EXPECT_EQ(App().Running<OtherMarker>(), (std::vector<OtherMarker*>{static_cast<OtherMarker*>(b)}));
    a->SetEnabled(false);
    hidden->SetActive(true);
    EXPECT_EQ(running, (std::vector<Marker*>{b, c}));
    a->SetEnabled(true);
    EXPECT_EQ(running, (std::vector<Marker*>{a, b, c}));  // back in its creation place, not at the end
    App().Destroy(&b->Object());
    EXPECT_EQ(running, (std::vector<Marker*>{a, b, c}));  // runs until the end of the frame
    RunFrames(1);
    EXPECT_EQ(running, (std::vector<Marker*>{a, c}));
    // A component made outside a scene load joins the list at once, without waiting for a frame.
    Marker* d = App().CreateObject("D")->AddComponent<Marker>();
    EXPECT_EQ(running, (std::vector<Marker*>{a, c, d}));
    // The lists agree with a full lookup after all that.
    EXPECT_EQ(running, App().FindAll<Marker>());
}

TEST_F(ObjectModel, StagesFollowComponentsThatComeAndGoWithinAndAcrossFrames) {
    std::vector<Marker*> markers;
    LoadScene([&](Scene& s) {
        for (int i = 0; i < 6; ++i) markers.push_back(s.CreateObject("M" + std::to_string(i))->AddComponent<Marker>());
    });
    RunFrames(1);
    markers[1]->SetEnabled(false);
    markers[3]->Object().SetActive(false);
    // This pointer is not read again, since the frames below free its target.
    App().Destroy(&markers[4]->Object());
    RunFrames(2);
    markers[1]->SetEnabled(true);
    RunFrames(1);
    // Each ran in every frame it was running: 0, 2 and 5 all four; 1 missed two, 3 three; 4 only its first.
    EXPECT_EQ(markers[0]->Frames, 4);
    // One frame at the start and one after it was enabled again.
    EXPECT_EQ(markers[1]->Frames, 2);
    EXPECT_EQ(markers[2]->Frames, 4);
    EXPECT_EQ(markers[3]->Frames, 1);
    EXPECT_EQ(markers[5]->Frames, 4);
}

TEST_F(ObjectModel, TransformVersionsGrowWithEveryMoveOfTheTransformOrAnAncestorAndNotOnTheSameValue) {
    SceneObject* root = App().CreateObject("Root");
    SceneObject* child = App().CreateObject("Child", root);
    SceneObject* other = App().CreateObject("Other");
    Transform& t = child->GetTransform();
    std::uint64_t seen = t.Version();
    // Compares with the version seen last and then stores the current one, so each call reports
    // only what changed since the call before.
    auto moved = [&] {
        const bool grew = t.Version() > seen;
        seen = t.Version();
        return grew;
    };
    root->GetTransform().SetPosition({1, 0, 0});
    EXPECT_TRUE(moved());
    root->GetTransform().SetPosition({1, 0, 0});
    EXPECT_FALSE(moved());
    t.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    EXPECT_TRUE(moved());
    t.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    // The scale was already one, so this write changes nothing, just like the repeated rotation
    // above it.
    t.SetLocalScale({1, 1, 1});
    EXPECT_FALSE(moved());
    // A parent whose own count of writes is far below the old one's still reads as a move.
    for (int i = 0; i < 50; ++i) root->GetTransform().SetLocalPosition({static_cast<float>(i + 2), 0, 0});
    // Takes in the 50 writes, so the next check measures the re-parenting alone.
    seen = t.Version();
    t.SetParent(&other->GetTransform(), false);
    EXPECT_TRUE(moved());
    t.SetParent(&root->GetTransform(), false);
    EXPECT_TRUE(moved());
}

TEST_F(ObjectModel, AWriteTellsTheWatchersBelowItOnceEachAndNoOneElse) {
    struct Counting : Transform::Watcher {
        int Calls = 0;
        void TransformChanged(Transform&) override { ++Calls; }
    };
    SceneObject* car = App().CreateObject("Car");
    SceneObject* body = App().CreateObject("Body", car);
    SceneObject* model = App().CreateObject("Model", body);
    for (int i = 0; i < 20; ++i) App().CreateObject("Part", model);
    SceneObject* wheel = App().CreateObject("Wheel", car);
    // The transforms hold plain pointers to these locals, which is why both are unregistered
    // before the test ends.
    Counting onBody, onWheel;
    body->GetTransform().SetWatcher(&onBody);
    wheel->GetTransform().SetWatcher(&onWheel);
    // One write, one call per watcher, despite the twenty parts further down the branch.
    car->GetTransform().SetPosition({0, 0, 5});
    EXPECT_EQ(onBody.Calls, 1);
    EXPECT_EQ(onWheel.Calls, 1);
    model->GetTransform().SetLocalPosition({0, 1, 0});  // below the body: tells no one
    EXPECT_EQ(onBody.Calls, 1);
    // Moved under the model, the wheel is told of the body's moves, and the car's old branch no more.
    wheel->GetTransform().SetParent(&model->GetTransform());
    // The re-parenting itself counts as a move for the wheel's watcher.
    EXPECT_EQ(onWheel.Calls, 2);
    // Reaches the body's own watcher and, through the model, the wheel's.
    body->GetTransform().SetLocalPosition({0, 0, 1});
    EXPECT_EQ(onBody.Calls, 2);
    EXPECT_EQ(onWheel.Calls, 3);
    wheel->GetTransform().SetWatcher(nullptr);
    body->GetTransform().SetWatcher(nullptr);
    car->GetTransform().SetPosition({0, 0, 9});
    EXPECT_EQ(onBody.Calls, 2);
    EXPECT_EQ(onWheel.Calls, 3);
}
