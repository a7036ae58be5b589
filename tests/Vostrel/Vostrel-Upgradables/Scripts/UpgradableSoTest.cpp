/*
 * Exercises an upgradable asset's pricing, level changes, maximum-level handling and persistence
 * through real files in the fixture's data folder. Tests seed a level file or set a level, call
 * the asset, then compare its level, its maxed-out flag, the callbacks it fired and the raw bytes
 * on disk. The maxed-out flag is state of its own: it can disagree with the level until
 * CheckIfMaxedOut, Load or Upgrade brings it up to date. Saved levels are expected as a UTF-8 byte
 * order mark followed by decimal digits.
 */
#include "Vostrel/Vostrel-Upgradables/Scripts/UpgradableSo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Save/SaveStore.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

using Engine::LogLevel;
using Engine::Scene;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventListener;
using Vostrel_Upgradables::Scripts::IncrementalValue;
using Vostrel_Upgradables::Scripts::UpgradableSo;

namespace {

class UpgradableSoTest : public TestSupport::AppFixture {
protected:
    UpgradableSo* MakeUpgrade(const std::string& key = "Speed") {
        // The asset name is the same for each call, so only the key separates the save files of
        // two upgrades in one test.
        auto* upgrade = MakeAsset<UpgradableSo>("SpeedUpgrade");
        upgrade->UniqueSaveKey = key;
        return upgrade;
    }

    std::filesystem::path LevelFile(const std::string& key = "Speed") const { return DataFolder() / (key + "_Level"); }

    // A missing file yields an empty string, because reading from a stream that failed to open
    // gives no characters. Binary mode keeps the byte order mark and the exact bytes for
    // comparison.
    std::string SavedText(const std::string& key = "Speed") const {
        std::ifstream in(LevelFile(key), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteRaw(const std::string& content, const std::string& key = "Speed") const {
        // An ofstream does not create missing folders, so without this the write would silently do
        // nothing. The temporary stream closes at the end of its statement, so a following Load
        // sees the whole content.
        std::filesystem::create_directories(DataFolder());
        std::ofstream(LevelFile(key), std::ios::binary) << content;
    }
};

TEST_F(UpgradableSoTest, CostRoundsHalvesToEvenAndStaysInsideThePriceRange) {
    auto* upgrade = MakeUpgrade();
    struct Case {
        float Cost;
        int Expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14. The literal 2147483647.0f
    // is stored as 2147483648, since float has no nearer value, so it checks the cap just beyond
    // int range. NaN must also land on the cap, not on a free price.
    const std::vector<Case> cases = {
        {12.5f, 12}, {13.5f, 14}, {12.4f, 12}, {12.6f, 13}, {0.5f, 0}, {1.5f, 2},
        {-3.0f, 0}, {-inf, 0},                          // no negative prices
        {3e9f, 2147483646}, {inf, 2147483646},          // 2147483647 stays reserved for "maxed out"
        {2147483647.0f, 2147483646}, {nan, 2147483646},
        {16777216.0f, 16777216},
    };
    for (const Case& c : cases) {
        upgrade->CostDetails.ManualValues = {c.Cost};
        EXPECT_EQ(upgrade->UpgradeCost(), c.Expected) << c.Cost;
    }
}

TEST_F(UpgradableSoTest, ValueAndCostFollowTheLevel) {
    auto* upgrade = MakeUpgrade();
    upgrade->CostDetails.Type = IncrementalValue::IncrementType::Exponential;
    upgrade->CostDetails.BaseValueExpo = 100;
    upgrade->CostDetails.IncrementExpo = 1.5f;
    upgrade->ValueDetails.Type = IncrementalValue::IncrementType::Linear;
    upgrade->ValueDetails.BaseValueLinear = 1.0f;
    upgrade->ValueDetails.IncrementLinear = 0.25f;
    EXPECT_EQ(upgrade->Level(), 1);
    EXPECT_EQ(upgrade->UpgradeCost(), 100);
    EXPECT_FLOAT_EQ(upgrade->CurrentValue(), 1.0f);
    upgrade->SetLevel(3);
    // 675 is 100 * 3 * 1.5^2, so the level multiplies the price as well as setting the exponent;
    // 100 * 1.5^2 alone would be 225. The linear value is 1.0 + 2 * 0.25 = 1.5.
    EXPECT_EQ(upgrade->UpgradeCost(), 675);
    EXPECT_FLOAT_EQ(upgrade->CurrentValue(), 1.5f);
}

TEST_F(UpgradableSoTest, UpgradeToTheMaximumRaisesThenClampsThenSavesThenNotifies) {
    auto* upgradeEvent = MakeAsset<GameEvent>("Upgraded");
    auto* upgrade = MakeUpgrade();
    upgrade->MaximumLevel = 3;
    upgrade->UpgradeEvent = upgradeEvent;
    // The literal is split because a hex escape takes in every hex digit that follows; joined,
    // "\xBF2" would be read as one oversized escape.
    WriteRaw("\xEF\xBB\xBF" "2");
    upgrade->Load();
    ASSERT_EQ(upgrade->Level(), 2);
    ASSERT_FALSE(upgrade->IsMaxedOut());

    std::vector<std::string> trace;
    // Reads the level, flag and file at the moment of each callback, so the trace shows which
    // steps of Upgrade had already finished.
    auto note = [&](const std::string& who) {
        trace.push_back(who + " level=" + std::to_string(upgrade->Level()) +
                        " maxed=" + (upgrade->IsMaxedOut() ? "yes" : "no") + " saved=" + SavedText());
    };
    LoadScene([&](Scene& s) {
        auto* listener = s.CreateObject("Listener")->AddComponent<GameEventListener>();
        listener->Event = upgradeEvent;
        listener->Response.AddStatic([&] { note("event"); });
    });
    upgrade->OnLevelChanged.Add([&] { note("changed"); });

    upgrade->Upgrade();
    // The event sees the raised level while the flag and file are still old; OnLevelChanged comes
    // last and sees both updated. The single "changed" entry also proves that one upgrade notifies
    // once.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "event level=3 maxed=no saved=\xEF\xBB\xBF" "2",
                         "changed level=3 maxed=yes saved=\xEF\xBB\xBF" "3",
                     }));

    // Maxed out: a second upgrade raises, saves and notifies nothing.
    trace.clear();
    // With the file gone, any save by the refused upgrade would show up as a new file.
    std::filesystem::remove(LevelFile());
    upgrade->Upgrade();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(std::filesystem::exists(LevelFile()));
    EXPECT_EQ(upgrade->Level(), 3);
}

TEST_F(UpgradableSoTest, UpgradeBelowTheMaximumWithoutAnEvent) {
    auto* upgrade = MakeUpgrade();
    upgrade->MaximumLevel = 10;
    int notified = 0;
    upgrade->OnLevelChanged.Add([&] { ++notified; });
    // UpgradeEvent is left unset, so Upgrade has to cope without one and still save and notify on
    // each call: 1 to 2 to 3.
    upgrade->Upgrade();
    upgrade->Upgrade();
    EXPECT_EQ(upgrade->Level(), 3);
    EXPECT_FALSE(upgrade->IsMaxedOut());
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF" "3");
}

TEST_F(UpgradableSoTest, LoadClampsToTheMaximumAndToLevelOne) {
    struct Case {
        const char* Content;  // nullptr: no file
        int Level;
        bool Maxed;
        const char* Warning;
        // Rows that give only a text expect a Warning; the missing-file row overrides this with
        // Info, as a first run is normal.
        LogLevel WarningLevel = LogLevel::Warning;
    };
    const std::vector<Case> cases = {
        {nullptr, 1, false, "Save key not found: Speed_Level", LogLevel::Info},
        {"\xEF\xBB\xBF" "12", 10, true, nullptr},
        {"\xEF\xBB\xBF" "10", 10, true, nullptr},
        {"\xEF\xBB\xBF" "9", 9, false, nullptr},
        {"\xEF\xBB\xBF" "0", 1, false, nullptr},   // a corrupted level must not make prices negative
        {"\xEF\xBB\xBF" "-5", 1, false, nullptr},
        {"\xEF\xBB\xBF" "-2147483648", 1, false, nullptr},
        {"\xEF\xBB\xBF" "2147483647", 10, true, nullptr},
        {"garbage", 1, false, "Save data unreadable: Speed_Level: not valid JSON"},
        {"\xEF\xBB\xBF" "3.5", 1, false, "Save data unreadable: Speed_Level: not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        // Rows share one key, so a leftover file would feed the next row. The log is cleared for
        // the same reason, and a fresh asset starts each row at level 1.
        std::filesystem::remove(LevelFile());
        if (c.Content) WriteRaw(c.Content);
        Logs().Clear();
        auto* upgrade = MakeUpgrade();
        upgrade->MaximumLevel = 10;
        int notified = 0;
        upgrade->OnLevelChanged.Add([&] { ++notified; });
        upgrade->Load();
        const std::string label = c.Content ? c.Content : "(none)";
        EXPECT_EQ(upgrade->Level(), c.Level) << label;
        EXPECT_EQ(upgrade->IsMaxedOut(), c.Maxed) << label;
        // Loading stays silent even when it changes or clamps the level.
        EXPECT_EQ(notified, 0) << label;
        // A null Warning skips the log check; it does not assert that nothing was logged.
        if (c.Warning) {
            EXPECT_TRUE(Logs().Has(c.WarningLevel, c.Warning)) << label;
        }
    }
}

TEST_F(UpgradableSoTest, LevelWritesNotifyWithoutClampOrSave) {
    auto* upgrade = MakeUpgrade();
    upgrade->MaximumLevel = 5;
    upgrade->SetLevel(5);
    upgrade->CheckIfMaxedOut();
    ASSERT_TRUE(upgrade->IsMaxedOut());
    int notified = 0;
    upgrade->OnLevelChanged.Add([&] { ++notified; });
    upgrade->SetLevel(2);  // leaves the maxed-out flag as it is
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(upgrade->IsMaxedOut());
    EXPECT_FALSE(std::filesystem::exists(LevelFile()));
    // Refused although level 2 is below 5, because Upgrade goes by the stored flag and not by
    // comparing levels.
    upgrade->Upgrade();
    EXPECT_EQ(upgrade->Level(), 2);

    // The recheck works in both directions: it clears the flag at level 2, then pulls level 8 down
    // to 5 and sets it again.
    upgrade->CheckIfMaxedOut();
    EXPECT_FALSE(upgrade->IsMaxedOut());
    upgrade->SetLevel(8);
    upgrade->CheckIfMaxedOut();
    EXPECT_EQ(upgrade->Level(), 5);
    EXPECT_TRUE(upgrade->IsMaxedOut());
}

TEST_F(UpgradableSoTest, LevelArithmeticNeverOverflows) {
    auto* upgrade = MakeUpgrade();
    upgrade->MaximumLevel = INT_MAX;
    // The last step that still fits: INT_MAX - 1 goes up to exactly INT_MAX.
    upgrade->SetLevel(INT_MAX - 1);
    upgrade->Upgrade();
    EXPECT_EQ(upgrade->Level(), INT_MAX);
    EXPECT_TRUE(upgrade->IsMaxedOut());

    auto* other = MakeUpgrade("Other");
    other->MaximumLevel = 3;
    other->SetLevel(INT_MAX);  // a level written past the maximum
    // The flag is still false here, so the upgrade goes ahead; a plain increment of INT_MAX would
    // be signed overflow, which is undefined. The level must end at 3, and that clamped value is
    // what gets saved.
    other->Upgrade();
    EXPECT_EQ(other->Level(), 3);
    EXPECT_TRUE(other->IsMaxedOut());
    EXPECT_EQ(SavedText("Other"), "\xEF\xBB\xBF" "3");
}

}  // namespace
