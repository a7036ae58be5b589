// The settings panel: its rows loaded before the first frame, showing and hiding.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SettingsFixture.h"

using namespace SettingsTest;

namespace {

class SettingsPanelControllerTest : public SettingsFixture {};

TEST_F(SettingsPanelControllerTest, OnAFirstStartEveryRowShowsOnAndNothingIsWritten) {
    Load({{"Sound"}, {"Haptics", true}});
    RunFrames(1);
    EXPECT_TRUE(Toggles[0]->IsOn());
    EXPECT_TRUE(Toggles[1]->IsOn());
    EXPECT_EQ(FlagWrites, std::vector<bool>{true});  // the asset is written and notifies before the first frame ends
    EXPECT_TRUE(Folder().empty());
    EXPECT_TRUE(Logs().Has(LogLevel::Info, "Save key not found: Sound"));
}

TEST_F(SettingsPanelControllerTest, ARowBelowAnInactiveObjectIsLoadedAndShowsItsStateWhenEnabled) {
    // The row's file holds false while an unsaved row shows on, so an off state here can only come
    // from the loaded file.
    Write("Music", BOM + "false");
    Load({{"Music", false, true}});
    RunFrames(1);
    EXPECT_FALSE(Toggles[0]->IsOn());
    // Activating the object makes the toggle pass its state to the animator. The parameter has to
    // exist as well as be false, which is why HasBool is checked before GetBool.
    Rows[0]->Object().SetActive(true);
    EXPECT_TRUE(Rows[0]->Object().GetComponent<Animator>()->HasBool(VostrelToggle::AnimOn()));
    EXPECT_FALSE(Rows[0]->Object().GetComponent<Animator>()->GetBool(VostrelToggle::AnimOn()));
}

TEST_F(SettingsPanelControllerTest, ShowingAndHidingThePanelLoadsAndSavesNothing) {
    Load({{"Sound"}});
    RunFrames(1);
    Rows[0]->Toggle();
    // The toggle is now off and the file says true, so the two disagree. A load on showing would
    // turn the toggle on, and a save on hiding would write false back over the file.
    Write("Sound", BOM + "true");  // changed behind the panel's back
    Controller->SetPanelActive(false);
    Controller->SetPanelActive(true);
    EXPECT_FALSE(Toggles[0]->IsOn());
    EXPECT_EQ(FileBytes("Sound"), BOM + "true");
}

TEST_F(SettingsPanelControllerTest, ARowWhoseAssetObserverThrowsIsLoggedAndTheNextRowStillLoads) {
    Write("Sound", BOM + "false");
    Load({{"Haptics", true}, {"Sound"}});
    // Added after Load but before the first frame, so it is in place when the rows load and write
    // the asset.
    Flag->OnValueChanged.Add([] { throw std::runtime_error("observer failed"); });
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "observer failed"));
    // No file exists for Haptics, so its row loads as on, and the value stays written although the
    // observer threw.
    EXPECT_TRUE(Flag->Value());
    EXPECT_FALSE(Toggles[1]->IsOn());
}

}  // namespace
