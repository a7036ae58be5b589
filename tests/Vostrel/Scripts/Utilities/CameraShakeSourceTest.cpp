// Firing a shake: listener order, double registration, and listeners that come and go during a shake.
#include "Vostrel/Scripts/Utilities/CameraShakeSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Utilities/CameraShakeListener.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::CameraShakeListener;
using Vostrel::Scripts::Utilities::CameraShakeSource;

namespace {

// Notes each shake it answers under its object's name.
class RecordingListener : public CameraShakeListener {
public:
    // Must be set before a shake reaches the listener, as OnShake writes through it without a
    // check.
    std::vector<std::string>* Calls = nullptr;
    // Optional. It runs after the listener has noted its own call, so whatever it changes can only
    // affect the calls that follow.
    std::function<void()> During;
    // Replaces the base behaviour without calling it, so these tests need no camera or noise
    // channel.
    void OnShake(float amp, float freq, float duration) override {
        std::ostringstream s;
        s << Object().Name() << ":" << amp << "," << freq << "," << duration;
        Calls->push_back(s.str());
        if (During) During();
    }
};

class CameraShakeSourceTest : public TestSupport::AppFixture {
protected:
    // A listener with no sources of its own (registration is done by hand).
    RecordingListener* Make(const std::string& name) {
        auto* l = App().CreateObject(name)->AddComponent<RecordingListener>();
        l->Calls = &Calls;
        return l;
    }
    // Shared by all the listeners of a test, which makes their order comparable.
    std::vector<std::string> Calls;
};

struct OrderCase {
    std::string Name;
    // Steps are separated by spaces and are a sign followed by one letter. Any letter other than A
    // stands for B.
    std::string Steps;  // "+A" registers A, "-A" unregisters A
    std::vector<std::string> Expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.Name << " [" << c.Steps << "]"; }

// In the third row the list is A, B, A; removing the first A leaves B, A, and calling from the end
// gives A, B. Had the last A been removed, the result would be B, A.
const OrderCase ORDER_CASES[] = {
    {"LastRegisteredIsCalledFirst", "+A +B", {"B", "A"}},
    {"ATwiceRegisteredListenerIsCalledTwice", "+A +B +A", {"A", "B", "A"}},
    {"UnregisterRemovesTheFirstOccurrence", "+A +B +A -A", {"A", "B"}},
    {"UnregisteringAnAbsentListenerDoesNothing", "+A -B", {"A"}},
    {"WithoutListenersNothingHappens", "+A -A", {}},
};

class CameraShakeOrderTest : public CameraShakeSourceTest, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(CameraShakeOrderTest, ShakeCallsTheListenersFromLastToFirst) {
    const OrderCase& c = GetParam();
    auto* source = MakeAsset<CameraShakeSource>("shake");
    RecordingListener* a = Make("A");
    RecordingListener* b = Make("B");
    std::istringstream steps(c.Steps);
    for (std::string step; steps >> step;) {
        RecordingListener* l = step[1] == 'A' ? a : b;
        if (step[0] == '+') source->RegisterListener(l);
        if (step[0] == '-') source->UnregisterListener(l);
    }
    source->Shake();
    std::vector<std::string> expected;
    // The source is left at its defaults, so each call carries amplitude 1, frequency 2 and
    // duration 2.
    for (const std::string& name : c.Expected) expected.push_back(name + ":1,2,2");
    EXPECT_EQ(Calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, CameraShakeOrderTest, ::testing::ValuesIn(ORDER_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CameraShakeSourceTest, ListenersThatComeAndGoDuringAShakeChangeOnlyTheNextOne) {
    auto* source = MakeAsset<CameraShakeSource>("shake");
    source->Amplitude = 3;
    RecordingListener* a = Make("A");
    RecordingListener* b = Make("B");
    RecordingListener* c = Make("C");
    RecordingListener* d = Make("D");
    for (RecordingListener* l : {a, b, c}) {
        l->Sources = {source};
        // The objects were already active when Sources was filled, so the listener is switched off
        // and on again to register with the source. The loop leaves the list as A, B, C.
        l->SetEnabled(false);
        l->SetEnabled(true);
    }
    // C answers first; it sends A and B away and brings D in.
    c->During = [&] {
        a->SetEnabled(false);
        // B stays enabled and is removed by hand, so leaving is tried both through the component
        // and through the source.
        source->UnregisterListener(b);
        source->RegisterListener(d);
        c->During = nullptr;
    };
    source->Shake();
    // A and B still answer and D does not: the shake works on the list as it was when it began.
    EXPECT_EQ(Calls, (std::vector<std::string>{"C:3,2,2", "B:3,2,2", "A:3,2,2"}));
    Calls.clear();
    source->Shake();
    // The list is now C, D, so D is called first.
    EXPECT_EQ(Calls, (std::vector<std::string>{"D:3,2,2", "C:3,2,2"}));
}

TEST_F(CameraShakeSourceTest, AListenerDestroyedDuringAShakeIsSkipped) {
    auto* source = MakeAsset<CameraShakeSource>("shake");
    RecordingListener* a = Make("A");
    RecordingListener* b = Make("B");
    source->RegisterListener(a);
    source->RegisterListener(b);
    // B was registered last and so answers first, while A is still waiting for its turn.
    b->During = [&] {
        App().Destroy(&a->Object());
        RunFrames(1);  // freed at the end of this frame
    };
    // A is gone before its turn comes. Unlike a listener that merely unregistered during the
    // shake, it must not be called.
    source->Shake();
    EXPECT_EQ(Calls, (std::vector<std::string>{"B:1,2,2"}));
    // A was registered by hand and has no sources of its own, yet it no longer counts once it is
    // destroyed.
    EXPECT_EQ(source->ListenerCount(), 1u);
}

TEST_F(CameraShakeSourceTest, AListenerJoinsWhenEnabledAndLeavesWhenDisabledOrDestroyed) {
    auto* first = MakeAsset<CameraShakeSource>("first");
    auto* second = MakeAsset<CameraShakeSource>("second");
    SceneObject* o = App().CreateObject("cam");
    // Kept inactive until Sources is set, so that the activation below registers the listener with
    // both sources.
    o->SetActive(false);
    auto* l = o->AddComponent<RecordingListener>();
    l->Calls = &Calls;
    l->Sources = {first, second};
    o->SetActive(true);
    EXPECT_EQ(first->ListenerCount(), 1u);
    EXPECT_EQ(second->ListenerCount(), 1u);
    o->SetActive(false);
    EXPECT_EQ(first->ListenerCount(), 0u);
    // Active again before the destruction, so that the zero counts below come from destroying it
    // and not from the earlier deactivation.
    o->SetActive(true);
    App().Destroy(o);
    RunFrames(1);
    EXPECT_EQ(first->ListenerCount(), 0u);
    EXPECT_EQ(second->ListenerCount(), 0u);
}
