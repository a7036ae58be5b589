/*
 * Checks that a guard component leaves a single active event system when several come together.
 * Each test composes one or more scenes, runs one frame so that the guards can act, and then looks
 * for the surviving objects by name or counts the event systems. A guard gives way by having its
 * whole object removed, whether or not that object carries an event system itself. Inactive event
 * systems do not count as rivals and are left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Application.h"
#include "Engine/UI/EventSystem.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Utilities/SafeEventSystem.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::SafeEventSystem;

namespace {

class SafeEventSystemTest : public TestSupport::AppFixture {
protected:
    static SceneObject* Guarded(Scene& s, const std::string& name, bool withEventSystem = true) {
        SceneObject* o = s.CreateObject(name);
        if (withEventSystem) o->AddComponent<EventSystem>();
        o->AddComponent<SafeEventSystem>();
        return o;
    }
    bool Exists(const std::string& name) {
        // All loaded scenes are searched, since an object kept across scenes need not be in the
        // one loaded last.
        for (Scene* scene : App().LoadedScenes()) {
            if (scene->FindObject(name)) return true;
        }
        return false;
    }
};

TEST_F(SafeEventSystemTest, OfTwoGuardedEventSystemsLoadedTogetherExactlyOneStays) {
    LoadScene([](Scene& s) {
        Guarded(s, "First");
        Guarded(s, "Second");
    });
    RunFrames(1);
    // The one created first gives way, so which of the two survives is fixed and not merely their
    // number.
    EXPECT_FALSE(Exists("First"));
    EXPECT_TRUE(Exists("Second"));
    EXPECT_EQ(App().FindAll<EventSystem>().size(), 1u);
}

TEST_F(SafeEventSystemTest, ThreeGuardedEventSystemsLeaveOne) {
    LoadScene([](Scene& s) {
        Guarded(s, "A");
        Guarded(s, "B");
        Guarded(s, "C");
    });
    RunFrames(1);
    EXPECT_EQ(App().FindAll<EventSystem>().size(), 1u);
}

TEST_F(SafeEventSystemTest, GuardedEventSystemBroughtByALaterSceneYieldsToAKeptOne) {
    LoadScene([](Scene& s) {
        SceneObject* kept = Guarded(s, "Kept");
        s.App().KeepAcrossScenes(kept);
    });
    LoadScene([](Scene& s) { Guarded(s, "Newcomer"); }, 1);
    RunFrames(1);
    EXPECT_TRUE(Exists("Kept"));
    EXPECT_FALSE(Exists("Newcomer"));
}

TEST_F(SafeEventSystemTest, GuardWithoutAnEventSystemRemovesItselfWhenAnyIsActive) {
    LoadScene([](Scene& s) {
        s.CreateObject("Plain")->AddComponent<EventSystem>();
        Guarded(s, "Bare", false);
    });
    RunFrames(1);
    EXPECT_TRUE(Exists("Plain"));
    EXPECT_FALSE(Exists("Bare"));
}

TEST_F(SafeEventSystemTest, GuardStaysWhenNoOtherEventSystemIsActive) {
    LoadScene([](Scene& s) {
        Guarded(s, "Alone");
        Guarded(s, "Bare", false);
        SceneObject* off = s.CreateObject("Off");
        off->AddComponent<EventSystem>();
        // Deactivated while the scene is still being composed, so it is never an active rival to
        // the guards.
        off->SetActive(false);
    });
    RunFrames(1);
    EXPECT_TRUE(Exists("Alone"));
    EXPECT_FALSE(Exists("Bare"));  // "Alone" is an active event system
    EXPECT_TRUE(Exists("Off"));
}

}  // namespace
