// Pins the order in which the frame runs handlers, routines and stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Components and frame hooks append short "tag:event" strings to one shared trace, and the tests
// compare it with the exact order they expect. The fixture owns the trace and publishes it through
// this pointer, which is null outside a running test. Most tests compose a scene, clear the trace
// of the creation events, run a frame of a chosen length and compare. That length matters: it
// decides how many physics steps the frame contains.
std::vector<std::string>* g_trace = nullptr;

class Recorder : public Component {
public:
    // The default tag lets a derived recorder be added without arguments and named afterwards.
    explicit Recorder(std::string tag = {}) : Tag(std::move(tag)) {}
    std::string Tag;
    // When false, the handlers that repeat each frame stay silent, so that a test about
    // destruction sees only the lifecycle events.
    bool RecordFrames = true;

protected:
    void Note(const std::string& what) {
        // Handlers can still run while the application is torn down, when the trace is already
        // detached; the check drops those notes.
        if (g_trace) g_trace->push_back(Tag + ":" + what);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnPhysicsStep() override {
        if (RecordFrames) Note("physics");
    }
    void OnFrame() override {
        if (RecordFrames) Note("frame");
    }
    void OnAfterFrame() override {
        if (RecordFrames) Note("after");
    }
    void OnDestroyed() override { Note("destroyed"); }
};

class RoutineUser : public Recorder {
public:
    Routine EndOfFrame() {
        // Suspends here, and the note is written only when the scheduler resumes the routine at
        // the end of the frame.
        co_await WaitForEndOfFrame{};
        Note("endofframe");
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds{s};
        Note("seconds");
    }

protected:
    void OnFirstFrame() override {
        // The base version writes the "first" note; leaving it out would remove that entry from
        // the trace.
        Recorder::OnFirstFrame();
        StartRoutine(EndOfFrame());
    }
};

class HandlerOrder : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_trace = &Trace;
    }
    void TearDown() override {
        // Detached before the base class tears the application down, so late disable and destroy
        // notes do not go into the trace.
        g_trace = nullptr;
        AppFixture::TearDown();
    }
    std::vector<std::string> Trace;
};

Recorder* AddRecorder(SceneObject* o, const std::string& tag) {
    return o->AddComponent<Recorder>(tag);
}

}  // namespace

TEST_F(HandlerOrder, SceneLoadRunsAllCreationAndEnabledHandlersBeforeAnyFirstFrame) {
    LoadScene([](Scene& s) {
        SceneObject* a = s.CreateObject("A");
        AddRecorder(a, "a1");
        AddRecorder(a, "a2");
        SceneObject* b = s.CreateObject("B", a);
        AddRecorder(b, "b");
        // Nothing runs while the builder composes.
        EXPECT_TRUE(g_trace->empty());
    });
    // Creation and enabling run as a pair for each component, not as two passes over the scene;
    // components go in the order they were added, with the parent before its child.
    EXPECT_EQ(Trace, (std::vector<std::string>{"a1:create", "a1:enable", "a2:create", "a2:enable", "b:create",
                                               "b:enable"}));
    Trace.clear();
    App().Frame(0.02f);  // exactly one physics step at scale 1
    // Here it is the other way round: each stage passes over all components before the next stage
    // starts.
    EXPECT_EQ(Trace, (std::vector<std::string>{"a1:first", "a2:first", "b:first", "a1:physics", "a2:physics",
                                               "b:physics", "a1:frame", "a2:frame", "b:frame", "a1:after", "a2:after",
                                               "b:after"}));
}

TEST_F(HandlerOrder, FrameStagesRunInTheirFixedOrder) {
    LoadScene([](Scene& s) {
        auto* r = s.CreateObject("R")->AddComponent<RoutineUser>();
        // Setting the tag after the component was added is early enough, since its creation
        // handler waits until the builder has returned.
        r->Tag = "r";
    });
    App().AddFrameHook(FrameStage::Input, [](float) { g_trace->push_back("input"); });
    App().AddFrameHook(FrameStage::PhysicsWorld, [](float) { g_trace->push_back("world"); });
    App().AddFrameHook(FrameStage::Tweens, [](float) { g_trace->push_back("tweens"); });
    App().AddFrameHook(FrameStage::Render, [](float) { g_trace->push_back("render"); });
    Trace.clear();
    App().Frame(0.02f);
    // The first-frame handler runs after input but before physics. The routine it starts resumes
    // in the same frame, after rendering.
    EXPECT_EQ(Trace, (std::vector<std::string>{"input", "r:first", "r:physics", "world", "r:frame", "tweens",
                                               "r:after", "render", "r:endofframe"}));
}

TEST_F(HandlerOrder, PhysicsStepsFollowTheAccumulatorAndTheStepLength) {
    LoadScene([](Scene& s) {
        auto* r = AddRecorder(s.CreateObject("R"), "r");
        (void)r;
    });
    // The calls share one accumulator, so each expected count depends on the time left by the
    // calls before it; reordering them changes the results.
    auto countSteps = [&](float delta) {
        Trace.clear();
        App().Frame(delta);
        int n = 0;
        // The comparison counts as 1 or 0, so this adds up the physics entries.
        for (auto& t : Trace) n += t == "r:physics";
        return n;
    };
    EXPECT_EQ(countSteps(0.01f), 0);  // first frame, accumulator 0.01
    EXPECT_EQ(countSteps(0.01f), 1);  // 0.02
    EXPECT_EQ(countSteps(0.05f), 2);  // 0.05 -> two steps, 0.01 left
    Time::SetScale(0.5f);
    Time::SetPhysicsStep(0.01f);
    // The 0.01 left from the earlier call is kept when scale and step change: 0.02 * 0.5 + 0.01 =
    // 0.02, which makes two steps of 0.01.
    EXPECT_EQ(countSteps(0.02f), 2);  // game delta 0.01 + 0.01 left
    Time::SetPhysicsStep(0.0f);
    EXPECT_EQ(countSteps(1.0f), 0);  // a step of 0 never loops
    Time::SetScale(0.0f);
    Time::SetPhysicsStep(0.0f);
    EXPECT_EQ(countSteps(0.5f), 0);
}

TEST_F(HandlerOrder, DeltaIsTheStepLengthInsidePhysicsSteps) {
    struct Probe : Component {
        // Starts at -1, a value no frame delta here can have, so a handler that never ran is
        // noticed.
        float InStep = -1, InFrame = -1;
        void OnPhysicsStep() override { InStep = Time::Delta(); }
        void OnFrame() override { InFrame = Time::Delta(); }
    };
    Probe* p = nullptr;
    LoadScene([&](Scene& s) { p = s.CreateObject("P")->AddComponent<Probe>(); });
    Time::SetScale(2.0f);
    Time::SetPhysicsStep(0.04f);
    // The scaled frame is 0.05 * 2 = 0.1 s, long enough for two steps of 0.04. Inside them the
    // delta is the step length, in the frame handler it is the whole 0.1, and the real delta
    // ignores the scale.
    App().Frame(0.05f);
    EXPECT_FLOAT_EQ(p->InStep, 0.04f);
    EXPECT_FLOAT_EQ(p->InFrame, 0.1f);
    EXPECT_FLOAT_EQ(Time::RealDelta(), 0.05f);
}

TEST_F(HandlerOrder, DestructionRunsDisabledThenDestroyedHandlersAtTheEndOfTheFrame) {
    SceneObject* a = nullptr;
    LoadScene([&](Scene& s) {
        a = s.CreateObject("A");
        AddRecorder(a, "a")->RecordFrames = false;
        AddRecorder(s.CreateObject("B", a), "b")->RecordFrames = false;
    });
    // Gets the first-frame handlers out of the way, so that the trace below holds destruction
    // only.
    App().Frame(FRAME);
    Trace.clear();
    Handle<SceneObject> ha(a);
    App().Destroy(a);
    // If the second request were queued as well, the disable and destroyed notes would appear
    // twice.
    App().Destroy(a);  // idempotent
    EXPECT_TRUE(a->PendingDestroy());
    EXPECT_TRUE(Trace.empty());
    // Until the end of the next frame the object is only marked, so its pointer and handles can
    // still be used.
    EXPECT_TRUE(ha.IsAlive());
    App().Frame(FRAME);
    // The whole subtree is disabled before the first destroyed handler runs, so a component being
    // disabled can still reach its siblings and children.
    EXPECT_EQ(Trace, (std::vector<std::string>{"a:disable", "b:disable", "a:destroyed", "b:destroyed"}));
    EXPECT_FALSE(ha.IsAlive());
}

TEST_F(HandlerOrder, PendingDestructionGetsNoFrameHandlers) {
    SceneObject* a = nullptr;
    LoadScene([&](Scene& s) {
        a = s.CreateObject("A");
        AddRecorder(a, "a");
    });
    // Destroyed before its first frame, so even the first-frame handler must be missing from the
    // trace.
    App().Destroy(a);
    Trace.clear();
    // Long enough for a physics step, so a missing "a:physics" is due to the pending destruction
    // and not to a short frame.
    App().Frame(0.02f);
    EXPECT_EQ(Trace, (std::vector<std::string>{"a:disable", "a:destroyed"}));
}

TEST_F(HandlerOrder, InactiveObjectRunsCreationWhenFirstActivatedAndDisabledComponentsOnlyCreate) {
    SceneObject* a = nullptr;
    Recorder* off = nullptr;
    LoadScene([&](Scene& s) {
        a = s.CreateObject("A");
        // Made inactive before the components are added, so loading the scene leaves their
        // creation handlers waiting.
        a->SetActive(false);
        AddRecorder(a, "a");
        off = AddRecorder(a, "off");
        off->SetEnabled(false);
    });
    EXPECT_TRUE(Trace.empty());
    a->SetActive(true);
    // A disabled component on an active object is created but not enabled.
    EXPECT_EQ(Trace, (std::vector<std::string>{"a:create", "a:enable", "off:create"}));
    Trace.clear();
    off->SetEnabled(true);
    EXPECT_EQ(Trace, (std::vector<std::string>{"off:enable"}));
    Trace.clear();
    a->SetActive(false);
    a->SetActive(true);
    // Creation happens once in a component's life; switching the object off and on repeats only
    // the disable and enable handlers.
    EXPECT_EQ(Trace, (std::vector<std::string>{"a:disable", "off:disable", "a:enable", "off:enable"}));
}

TEST_F(HandlerOrder, AddingToALiveObjectRunsHandlersDuringTheAdd) {
    SceneObject* a = nullptr;
    LoadScene([&](Scene& s) { a = s.CreateObject("A"); });
    AddRecorder(a, "late");
    // No frame has run: both handlers finish inside the AddComponent call itself.
    EXPECT_EQ(Trace, (std::vector<std::string>{"late:create", "late:enable"}));
}

TEST_F(HandlerOrder, HandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    LoadScene([&](Scene& s) {
        // Added before the recorder, so its exception comes first; if that ended the stage,
        // "r:frame" would be missing.
        s.CreateObject("T")->AddComponent<Thrower>();
        AddRecorder(s.CreateObject("R"), "r");
    });
    Trace.clear();
    App().Frame(0.001f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "boom"));
    EXPECT_NE(std::find(Trace.begin(), Trace.end(), "r:frame"), Trace.end());
}

namespace {
// Leaves the per-frame stage after its first call; a pointer-down-like
// nudge from an earlier stage brings it back for the same frame.
class OnDemand : public Recorder {
public:
    using Recorder::Recorder;
    void Want(bool wanted) { SetFrameHandlerWanted(wanted); }

protected:
    void OnFrame() override {
        Note("frame");
        // Leaving from inside the handler affects later frames only; the physics and after-frame
        // handlers go on as before.
        SetFrameHandlerWanted(false);
    }
};
}  // namespace

TEST_F(HandlerOrder, AComponentOutOfThePerFrameStageIsCalledOnlyOnceItRejoins) {
    OnDemand* d = nullptr;
    LoadScene([&](Scene& s) { d = s.CreateObject("D")->AddComponent<OnDemand>("d"); });
    App().Frame(0.02f);
    App().Frame(0.02f);
    // The second frame has no "d:frame" entry, although its physics and after-frame entries are
    // there.
    EXPECT_EQ(Trace, (std::vector<std::string>{"d:create", "d:enable", "d:first", "d:physics", "d:frame", "d:after",
                                               "d:physics", "d:after"}));
    Trace.clear();
    Handle<OnDemand> handle(d);
    // The hook captures a handle instead of the raw pointer, so it does nothing once the component
    // is gone. Input runs ahead of the per-frame stage, early enough for the component to rejoin
    // in the same frame.
    App().AddFrameHook(FrameStage::Input, [handle](float) {
        if (OnDemand* live = handle.Get()) live->Want(true);
    });
    App().Frame(0.02f);
    EXPECT_EQ(Trace, (std::vector<std::string>{"d:physics", "d:frame", "d:after"}));
}
