/*
 * Checks how the two singleton bases find, keep, refuse and forget their instance. A scene-bound
 * one is only looked up and lapses with its scene, while a persistent one is created when missing
 * and lives in the kept scene across loads. Small test components record what happened in their
 * creation handlers, and the tests compare that with what Instance() returns and with the objects
 * left in the loaded scenes. Destruction is completed by running a frame, so checks for removed
 * objects come after one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Utilities/VostrelSingleton.h"
#include "Vostrel/Scripts/Utilities/VostrelSingletonPersistent.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::VostrelSingleton;
using Vostrel::Scripts::Utilities::VostrelSingletonPersistent;

namespace {

// Scene-bound singleton that notes whether its creation kept it.
class SceneSingleton : public VostrelSingleton<SceneSingleton> {
public:
    int CreationsKept = 0;
    int CreationsRefused = 0;

protected:
    void OnCreate() override {
        // True when this component is the instance, also when an earlier lookup has already found
        // it. False means another one holds the place, and this component's object is then marked
        // for removal.
        if (RegisterInstance()) {
            ++CreationsKept;
        } else {
            ++CreationsRefused;
        }
    }
};

class PersistentSingleton : public VostrelSingletonPersistent<PersistentSingleton> {};

// Reads the scene-bound instance from its own creation handler.
class EarlyReader : public Component {
public:
    SceneSingleton* Seen = nullptr;

protected:
    // Looks the singleton up during creation, the moment at which the other component may not have
    // had its own handler called yet.
    void OnCreate() override { Seen = SceneSingleton::Instance(); }
};

class Singletons : public TestSupport::AppFixture {
protected:
    // Goes through all loaded scenes. The kept scene is among them, since a created persistent
    // object is counted here as well.
    int CountObjectsNamed(const std::string& name) {
        int count = 0;
        for (Scene* scene : App().LoadedScenes()) {
            for (const auto& o : scene->Objects()) {
                if (o->Name() == name) ++count;
            }
        }
        return count;
    }
};

TEST_F(Singletons, InstanceReadBeforeItsCreationHandlerIsKeptAndRegistered) {
    EarlyReader* reader = nullptr;
    SceneSingleton* single = nullptr;
    LoadScene([&](Scene& s) {
        // The reader is created first, so its lookup comes ahead of the singleton's own handler.
        reader = s.CreateObject("Reader")->AddComponent<EarlyReader>();
        single = s.CreateObject("Single")->AddComponent<SceneSingleton>();
    });
    RunFrames(2);
    EXPECT_EQ(reader->Seen, single);
    // Being found early must not make the later registration look like a second instance: it is
    // kept once and not removed.
    EXPECT_EQ(single->CreationsKept, 1);
    EXPECT_FALSE(single->PendingDestroy());
    EXPECT_EQ(SceneSingleton::Instance(), single);
}

// The first one registered wins. The second takes its whole object with it, not just the
// component.
TEST_F(Singletons, SecondInstanceInTheSameSceneRemovesItsOwnObject) {
    SceneSingleton* first = nullptr;
    SceneSingleton* second = nullptr;
    LoadScene([&](Scene& s) {
        first = s.CreateObject("First")->AddComponent<SceneSingleton>();
        second = s.CreateObject("Second")->AddComponent<SceneSingleton>();
    });
    EXPECT_EQ(second->CreationsRefused, 1);
    // The object is only marked at this point; it leaves the scene during the next frame.
    EXPECT_TRUE(second->Object().PendingDestroy());
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Second"), 0);
    EXPECT_EQ(CountObjectsNamed("First"), 1);
    EXPECT_EQ(SceneSingleton::Instance(), first);
}

TEST_F(Singletons, SceneBoundInstanceIsNeverCreatedAndLapsesWithItsScene) {
    LoadScene([](Scene& s) { s.CreateObject("Empty"); });
    EXPECT_EQ(SceneSingleton::Instance(), nullptr);
    // The underscore name is the one a created singleton object would carry, so a count of 0 shows
    // that the lookup made nothing.
    EXPECT_EQ(CountObjectsNamed("_SceneSingleton"), 0);

    LoadScene([](Scene& s) { s.CreateObject("Single")->AddComponent<SceneSingleton>(); }, 1);
    ASSERT_NE(SceneSingleton::Instance(), nullptr);

    // Loading another scene takes the old one away, and the instance must go with it instead of
    // pointing at a destroyed component.
    LoadScene([](Scene& s) { s.CreateObject("Empty"); }, 2);
    EXPECT_EQ(SceneSingleton::Instance(), nullptr);

    // The next scene's instance registers itself and is not refused.
    SceneSingleton* next = nullptr;
    LoadScene([&](Scene& s) { next = s.CreateObject("Single")->AddComponent<SceneSingleton>(); }, 3);
    EXPECT_EQ(next->CreationsKept, 1);
    EXPECT_EQ(SceneSingleton::Instance(), next);
}

// Covers the gap between marking an object for destruction and removing it: a replacement made
// within the same frame must be accepted.
TEST_F(Singletons, DestroyedInstanceCountsAsNoneAtOnce) {
    SceneSingleton* first = nullptr;
    LoadScene([&](Scene& s) { first = s.CreateObject("First")->AddComponent<SceneSingleton>(); });
    App().Destroy(&first->Object());
    // Still in memory until the end of the frame, but already gone for lookups.
    EXPECT_EQ(SceneSingleton::Instance(), nullptr);

    SceneSingleton* replacement = App().CreateObject("Replacement")->AddComponent<SceneSingleton>();
    EXPECT_EQ(replacement->CreationsKept, 1);
    // The old object goes away in this frame, and its removal must not clear the instance that has
    // been registered since.
    RunFrames(1);
    EXPECT_EQ(SceneSingleton::Instance(), replacement);
    EXPECT_FALSE(replacement->PendingDestroy());
}

TEST_F(Singletons, InactiveComponentIsNotFoundByLookup) {
    LoadScene([](Scene& s) {
        SceneObject* o = s.CreateObject("Single");
        o->AddComponent<SceneSingleton>();
        // Turned off while the scene is still being composed, so the component is never active.
        o->SetActive(false);
    });
    EXPECT_EQ(SceneSingleton::Instance(), nullptr);
}

// The lookup itself creates the object, since no scene has brought one.
TEST_F(Singletons, PersistentInstanceIsCreatedWhenMissingAndSurvivesSceneLoads) {
    LoadScene([](Scene& s) { s.CreateObject("Empty"); });
    PersistentSingleton* made = PersistentSingleton::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Object().Name(), "_PersistentSingleton");
    // Living in the kept scene is what lets the object outlast the next load.
    EXPECT_EQ(&made->Object().GetScene(), &App().KeptScene());

    LoadScene([](Scene& s) { s.CreateObject("Other"); }, 1);
    RunFrames(1);
    EXPECT_EQ(PersistentSingleton::Instance(), made);
    // Asked twice on purpose: repeated lookups must return the same component and add no further
    // object.
    EXPECT_EQ(PersistentSingleton::Instance(), made);
    EXPECT_EQ(CountObjectsNamed("_PersistentSingleton"), 1);
}

TEST_F(Singletons, PersistentInstanceFoundInASceneIsKeptAcrossLoads) {
    PersistentSingleton* placed = nullptr;
    LoadScene([&](Scene& s) { placed = s.CreateObject("Placed")->AddComponent<PersistentSingleton>(); });
    // One placed in a level is moved to the kept scene while that level loads, with no frame
    // needed.
    EXPECT_EQ(&placed->Object().GetScene(), &App().KeptScene());

    // A later scene brings its own: that one removes its object.
    PersistentSingleton* late = nullptr;
    LoadScene([&](Scene& s) { late = s.CreateObject("Late")->AddComponent<PersistentSingleton>(); }, 1);
    EXPECT_TRUE(late->Object().PendingDestroy());
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Late"), 0);
    EXPECT_EQ(PersistentSingleton::Instance(), placed);
    // The placed instance served each lookup, so none had to be created.
    EXPECT_EQ(CountObjectsNamed("_PersistentSingleton"), 0);
}

// After quitting, a lookup must not bring a persistent object back to life during shutdown, so
// both kinds answer with none.
TEST_F(Singletons, AfterTheQuitHandlerInstanceIsNoneAndNothingIsCreated) {
    SceneSingleton* single = nullptr;
    LoadScene([&](Scene& s) {
        single = s.CreateObject("Single")->AddComponent<SceneSingleton>();
        s.CreateObject("Persistent")->AddComponent<PersistentSingleton>();
    });
    App().Quit();
    EXPECT_EQ(SceneSingleton::Instance(), nullptr);
    EXPECT_EQ(PersistentSingleton::Instance(), nullptr);
    // The frame after quitting removes the objects. The lookups are then repeated before the last
    // count, so anything they created would show up in it.
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("Single"), 0);
    EXPECT_EQ(CountObjectsNamed("Persistent"), 0);
    EXPECT_EQ(SceneSingleton::Instance(), nullptr);
    EXPECT_EQ(PersistentSingleton::Instance(), nullptr);
    EXPECT_EQ(CountObjectsNamed("_PersistentSingleton"), 0);
}

// The instance and the quitting state left by one run must not reach the next. Otherwise the
// second run would see a stale pointer, or refuse to create the persistent one.
TEST_F(Singletons, EachApplicationStartBeginsWithNoInstanceAndNotQuitting) {
    LoadScene([](Scene& s) { s.CreateObject("Single")->AddComponent<SceneSingleton>(); });
    App().Quit();
    RestartApp();
    LoadScene([](Scene& s) { s.CreateObject("Empty"); });
    EXPECT_EQ(SceneSingleton::Instance(), nullptr);
    PersistentSingleton* made = PersistentSingleton::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Object().Name(), "_PersistentSingleton");
}

}  // namespace
