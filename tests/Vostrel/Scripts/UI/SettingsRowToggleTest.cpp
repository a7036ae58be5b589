// Settings rows: saving on every toggle, files restored byte for byte, bad keys
// leaving every file alone.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "Support/PointerDriver.h"
#include "Support/ThrowingSubscriber.h"

using namespace SettingsTest;

namespace {

class SettingsRowToggleTest : public SettingsFixture {};

TEST_F(SettingsRowToggleTest, ToggledSettingsAreSavedAndRestoredByteForByte) {
    Load({{"Sound"}, {"Haptics", true}});
    RunFrames(1);
    Rows[0]->Toggle();
    Rows[1]->Toggle();
    // Both rows started on because nothing was saved, so one toggle each leaves false in both
    // files. The map is keyed by file name, so comparing it checks names, contents and the absence
    // of further files at once.
    const std::map<std::string, std::string> saved = Folder();
    EXPECT_EQ(saved, (std::map<std::string, std::string>{{"Haptics", BOM + "false"}, {"Sound", BOM + "false"}}));

    RestartApp();
    Load({{"Sound"}, {"Haptics", true}});
    RunFrames(2);
    EXPECT_FALSE(Toggles[0]->IsOn());
    EXPECT_FALSE(Toggles[1]->IsOn());
    EXPECT_FALSE(Flag->Value());
    EXPECT_EQ(Folder(), saved);  // loading writes nothing

    // Toggling twice saves twice and ends where it started.
    Rows[0]->Toggle();
    EXPECT_EQ(FileBytes("Sound"), BOM + "true");
    Rows[0]->Toggle();
    EXPECT_EQ(Folder(), saved);
}

TEST_F(SettingsRowToggleTest, ATapOnARowWhoseAssetObserverThrowsStillSavesTheFlippedSetting) {
    Load({{"Haptics", true}});
    // A tap does not flip a toggle by itself, so the row's Toggle is hooked to the click here, as
    // scene data would do.
    Toggles[0]->OnClick.Add(Rows[0], &SettingsRowToggle::Toggle);
    std::vector<std::string> lists;
    Toggles[0]->OnToggleOff.AddStatic([&lists] { lists.push_back("off"); });
    RunFrames(1);
    // The failing subscriber joins after the first frame because loading the row also writes the
    // asset and notifies. Joining earlier would make Calls count that write as well as the tap.
    auto* failing = App().CreateObject("Failing")->AddComponent<TestSupport::ThrowingSubscriber>();
    Flag->OnValueChanged.Add(failing, &TestSupport::ThrowingSubscriber::Throw);
    TestSupport::PointerDriver finger(App());
    finger.PressScreen(UiKitTest::CentreOf(0));
    finger.Release();
    EXPECT_EQ(failing->Calls, 1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, TestSupport::ThrowingSubscriber::FAILURE));
    EXPECT_FALSE(Flag->Value());
    EXPECT_EQ(lists, std::vector<std::string>{"off"});
    EXPECT_EQ(FileBytes("Haptics"), BOM + "false");
}

TEST_F(SettingsRowToggleTest, TwoRowsOnOneKeyShareTheEntryAndTheOtherShowsItAfterTheNextLoad) {
    Load({{"Sound"}, {"Sound"}});
    RunFrames(1);
    Rows[0]->Toggle();
    EXPECT_EQ(FileBytes("Sound"), BOM + "false");
    // The rows share a file but not a displayed state: the second one stays on until LoadAll reads
    // the file again.
    EXPECT_TRUE(Toggles[1]->IsOn());
    Controller->LoadAll();
    EXPECT_FALSE(Toggles[1]->IsOn());
}

struct BadKeyCase {
    std::string Name;
    std::string Key;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the key, which may hold a nul byte.
void PrintTo(const BadKeyCase& c, std::ostream* os) { *os << c.Name; }

class SettingsRowBadKey : public SettingsFixture, public ::testing::WithParamInterface<BadKeyCase> {};

TEST_P(SettingsRowBadKey, KeepsEverySavedFileIntact) {
    Write("Balance", BOM + "1500");
    Write("Sound", BOM + "false");
    // Gives the key a/b a real file to hit, so treating the key as a path would find something to
    // read or overwrite.
    Write("a/b", BOM + "true");
    const std::map<std::string, std::string> before = Folder();
    Load({{GetParam().Key}, {"Sound"}});
    RunFrames(1);
    Rows[0]->Toggle();
    Rows[0]->Toggle();
    Rows[0]->Save();
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 4);  // the load and three saves are refused
    // rfind with position 0 can match only at the start, so this tests for the prefix without
    // searching the rest of the message.
    for (const std::string& e : Logs().Texts(LogLevel::Error)) EXPECT_EQ(e.rfind("Invalid save key: ", 0), 0u) << e;
    EXPECT_TRUE(Toggles[0]->IsOn());  // shown as on, toggled twice in memory
    EXPECT_FALSE(Toggles[1]->IsOn());  // the good row next to it still loads
}

// The Nul case passes its length of 7 because building the string from the bare literal would stop
// at the nul and give Sound, a valid key. The name generator uses Name since GoogleTest accepts
// only letters, digits and underscores in a parameter's name.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsRowBadKey,
                         ::testing::Values(BadKeyCase{"Empty", ""}, BadKeyCase{"ParentFolder", ".."},
                                           BadKeyCase{"PathIntoAnotherFile", "a/b"},
                                           BadKeyCase{"PathOutOfTheFolder", "../Balance"},
                                           BadKeyCase{"Backslash", "a\\b"},
                                           BadKeyCase{"Nul", std::string("Sound\0x", 7)}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(SettingsRowToggleTest, ARowWithoutAToggleAndAPanelControllerWithoutAPanelLogAndGoOn) {
    Load({{"Sound"}});
    // Both references are cleared after the scene is composed and before the first frame, so the
    // row's load, its Toggle and the controller all meet them missing.
    Rows[0]->ToggleController = nullptr;
    Controller->Panel = nullptr;
    RunFrames(1);
    Rows[0]->Toggle();
    Controller->SetPanelActive(false);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "SettingsRowToggle has no ToggleController"));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "SettingsPanelController has no Panel"));
    // A row that has no toggle has no state to save, so even an explicit Toggle creates no file.
    EXPECT_TRUE(Folder().empty());
}

}  // namespace
