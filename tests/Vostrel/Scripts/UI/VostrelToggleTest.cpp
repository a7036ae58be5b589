// The toggle: its state in itself or in a flag asset, its lists and its animator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Render/Animator.h"
#include "Support/AppFixture.h"
#include "Support/PointerDriver.h"
#include "Support/ThrowingSubscriber.h"
#include "UiKitScene.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/UI/VostrelToggle.h"

using namespace Engine;
using Vostrel::Scripts::ReferenceValue::BoolRef;
using Vostrel::Scripts::UI::VostrelToggle;

namespace {

// Puts one toggle and one flag asset in a scene. The asset's observer and both of the toggle's
// lists write to the same Heard vector, so comparing it checks the order between them as well as
// which of them ran.
class VostrelToggleTest : public TestSupport::AppFixture {
protected:
    void Load(VostrelToggle::ToggleType type, bool withReference = true, bool withAnimator = true) {
        Flag = MakeAsset<BoolRef>("SoundOn");
        // Reads the value at the moment of the notification, so an entry also proves that the
        // asset was written before its observers ran.
        Flag->OnValueChanged.Add([this] { Heard.push_back(std::string("asset ") + (Flag->Value() ? "on" : "off")); });
        LoadScene([&](Scene& s) {
            UiKitTest::UiKitScene ui(s);
            SceneObject* o = ui.Widget("Toggle");
            if (withAnimator) Anim = o->AddComponent<Animator>();
            Toggle = o->AddComponent<VostrelToggle>();
            Toggle->Type = type;
            // Set for manual toggles too, so tests can show that the asset stays untouched when
            // the type does not use it.
            if (withReference) Toggle->Reference = Flag;
            Toggle->OnToggleOn.AddStatic([this] { Heard.push_back("on list"); });
            Toggle->OnToggleOff.AddStatic([this] { Heard.push_back("off list"); });
        });
    }
    // Needs a scene loaded with an animator, since Anim is null otherwise.
    bool Shown() const { return Anim->GetBool(VostrelToggle::AnimOn()); }

    BoolRef* Flag = nullptr;
    Animator* Anim = nullptr;
    VostrelToggle* Toggle = nullptr;
    std::vector<std::string> Heard;
};

using Strings = std::vector<std::string>;

TEST_F(VostrelToggleTest, SetOnAManualToggleRunsNoListAndToggleThenTurnsItOff) {
    Load(VostrelToggle::ToggleType::Manual);
    // Set changes the state and the animator but announces nothing, which lets a load restore a
    // setting without acting like a tap. Toggle does the same and then runs the list for the new
    // state.
    Toggle->Set(true);
    EXPECT_TRUE(Toggle->IsOn());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Heard.empty());
    Toggle->Toggle();
    EXPECT_FALSE(Toggle->IsOn());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Heard, Strings{"off list"});
    EXPECT_FALSE(Flag->Value());  // a manual toggle leaves the asset alone
}

TEST_F(VostrelToggleTest, ARefValueToggleNotifiesTheAssetsObserversBeforeItsLists) {
    Load(VostrelToggle::ToggleType::RefValue);
    Toggle->Toggle();
    Toggle->Toggle();
    Toggle->Set(false);  // unchanged, still written and notified
    // Each Toggle gives two entries, the asset's first and the list's second. The closing
    // Set(false) gives the asset's alone, because Set runs no list.
    EXPECT_EQ(Heard, (Strings{"asset on", "on list", "asset off", "off list", "asset off"}));
    Flag->SetValue(true);  // the state is the asset's
    EXPECT_TRUE(Toggle->IsOn());
}

TEST_F(VostrelToggleTest, AnObserverThatThrowsIsLoggedAndTheTapStillFlipsAnnouncesAndShowsTheState) {
    Load(VostrelToggle::ToggleType::RefValue);
    Toggle->OnClick.Add(Toggle, &VostrelToggle::Toggle);
    auto* failing = App().CreateObject("Failing")->AddComponent<TestSupport::ThrowingSubscriber>();
    // Joins after the recording observer, so asset on is heard first and then the throw happens.
    // The list entry that follows shows that the exception did not reach the toggle.
    Flag->OnValueChanged.Add(failing, &TestSupport::ThrowingSubscriber::Throw);
    RunFrames(1);
    TestSupport::PointerDriver finger(App());
    finger.PressScreen(UiKitTest::CentreOf(0));
    finger.Release();
    EXPECT_TRUE(Toggle->IsOn());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Heard, (Strings{"asset on", "on list"}));
    EXPECT_EQ(failing->Calls, 1);
    const std::vector<std::string> errors = Logs().Texts(LogLevel::Error);
    EXPECT_EQ(errors, Strings{TestSupport::ThrowingSubscriber::FAILURE});
    EXPECT_EQ(Logs().Entries().back().Context, "Failing");  // the subscriber is named

    Toggle->Set(false);  // a load: shown, no list
    EXPECT_FALSE(Shown());
    // The last entry is the asset's and not off list, so Set notified observers but ran no list,
    // even with one of them throwing.
    EXPECT_EQ(Heard.back(), "asset off");
    EXPECT_EQ(failing->Calls, 2);
}

TEST_F(VostrelToggleTest, AToggleEnabledWithItsStateOnShowsItAtOnceAndKeepsItWhileDisabled) {
    Load(VostrelToggle::ToggleType::RefValue);
    // Load does not set this field, so the toggle must have set it on the animator.
    EXPECT_TRUE(Anim->KeepStateOnDisable);
    Toggle->Object().SetActive(false);
    // The asset changes while the toggle's object is inactive, so the state has to be read again
    // on activation for the animator to show it.
    Flag->SetValue(true);
    Toggle->Object().SetActive(true);
    EXPECT_TRUE(Shown());
}

TEST_F(VostrelToggleTest, AClickDoesNotFlipTheToggleByItself) {
    Load(VostrelToggle::ToggleType::Manual);
    RunFrames(1);
    ScriptedPointer::Tap(UiKitTest::CentreOf(0));
    RunFrames(1);
    EXPECT_FALSE(Toggle->IsOn());
    // Passing the toggle itself as the receiver makes a click call Toggle. Before this line the
    // same tap left the state off.
    Toggle->OnClick.Add(Toggle, &VostrelToggle::Toggle);  // what scene data does
    ScriptedPointer::Tap(UiKitTest::CentreOf(0));
    RunFrames(1);
    EXPECT_TRUE(Toggle->IsOn());
    EXPECT_EQ(Heard, Strings{"on list"});
}

TEST_F(VostrelToggleTest, WithoutAnAnimatorTheStateStillWorks) {
    Load(VostrelToggle::ToggleType::Manual, true, false);
    Toggle->Toggle();
    EXPECT_TRUE(Toggle->IsOn());
    EXPECT_EQ(Heard, Strings{"on list"});
}

TEST_F(VostrelToggleTest, ARefValueToggleWithoutAReferenceLogsAndKeepsItsOwnState) {
    Load(VostrelToggle::ToggleType::RefValue, false);
    const std::string error = "VostrelToggle of type RefValue has no Reference; it keeps its own state";
    EXPECT_TRUE(Logs().Has(LogLevel::Error, error));
    Toggle->Toggle();
    EXPECT_TRUE(Toggle->IsOn());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Heard, Strings{"on list"});
    Toggle->Set(false);
    EXPECT_FALSE(Toggle->IsOn());
    // The missing reference is reported on each use and not just once: Load, Toggle and Set add
    // one error apiece, while IsOn adds none.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 3);  // creation, Toggle, Set
}

TEST_F(VostrelToggleTest, ATypeOutOfRangeLogsAndKeepsItsOwnState) {
    // The value 5 matches no enumerator. Flag is still assigned as the reference, so its staying
    // false below shows that an unknown type falls back to the toggle's own state and does not
    // write the asset.
    Load(static_cast<VostrelToggle::ToggleType>(5));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "VostrelToggle type out of range; it keeps its own state"));
    Toggle->Toggle();
    EXPECT_TRUE(Toggle->IsOn());
    EXPECT_FALSE(Flag->Value());
}

}  // namespace
