/*
 * Drives an upgrade row end to end: a scene object with a buyer, labels and an icon is loaded,
 * purchases are attempted, and the texts, balance and level are checked afterwards. The upgrade
 * asset holds the level and prices; the row reads it to set the buyer's cost and its own value
 * text, and a successful purchase calls back into the row to raise the level and refresh both.
 * Cost and value appear as soon as the scene loads, the name and icon with the first frame. A
 * saved level has to be written before the row is loaded, because loading reads it.
 */
#include "Vostrel/Vostrel-Upgradables/Scripts/UpgradeableButton.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Math/NumberFormat.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/TextBlock.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/UI/Buyer.h"

using Engine::ImageBlock;
using Engine::LogLevel;
using Engine::Scene;
using Engine::Sprite;
using Engine::TextBlock;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::UI::Buyer;
using Vostrel_Upgradables::Scripts::IncrementalValue;
using Vostrel_Upgradables::Scripts::UpgradableSo;
using Vostrel_Upgradables::Scripts::UpgradeableButton;
using TextType = UpgradeableButton::CurrentValueTextDetail::TextType;

namespace {

class UpgradeableButtonTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        MakeData();
    }

    // With this data level 1 costs 100 and level 2 costs 100 + 50 = 150, while level 3 is the
    // maximum and has no price. ManualValues holds one entry per level, so level 1 reads 2.5.
    void MakeData() {
        Icon = MakeAsset<Sprite>("EngineIcon");
        Data = MakeAsset<UpgradableSo>("EngineUpgrade");
        Data->UniqueSaveKey = "EnginePower";
        Data->Name = "Engine";
        Data->Icon = Icon;
        Data->MaximumLevel = 3;
        Data->CostDetails.Type = IncrementalValue::IncrementType::Linear;
        Data->CostDetails.BaseValueLinear = 100;
        Data->CostDetails.IncrementLinear = 50;
        Data->ValueDetails.ManualValues = {2.5f, 3.0f, 3.14159f};
    }

    // An upgrade row whose buyer's success list calls BuySuccessful.
    void LoadRow(TextType type, const char* prefix = "", const char* suffix = "") {
        LoadScene([&, type, prefix, suffix](Scene& s) {
            auto* o = s.CreateObject("UpgradeRow");
            // Three TextBlocks end up on the same object, so each pointer is kept as it is created
            // to tell them apart later.
            CostLabel = o->AddComponent<TextBlock>();
            TheBuyer = o->AddComponent<Buyer>();
            TheBuyer->CostText = CostLabel;
            IconBlock = o->AddComponent<ImageBlock>();
            NameLabel = o->AddComponent<TextBlock>("scene name");
            ValueLabel = o->AddComponent<TextBlock>();
            Row = o->AddComponent<UpgradeableButton>();
            Row->UpgradeData = Data;
            Row->BuyController = TheBuyer;
            Row->IconImage = IconBlock;
            Row->NameText = NameLabel;
            Row->CurrentValueText.Type = type;
            Row->CurrentValueText.Prefix = prefix;
            Row->CurrentValueText.Suffix = suffix;
            Row->CurrentValueText.Text = ValueLabel;
            TheBuyer->OnBuySuccess.Add(Row, &UpgradeableButton::BuySuccessful);
        });
    }

    // The file name is the UniqueSaveKey followed by "_Level", so it must change together with
    // MakeData. Callers split the literal after the byte order mark because a hex escape would
    // swallow the digits that follow it.
    void WriteLevel(const std::string& content) const {
        std::filesystem::create_directories(DataFolder());
        std::ofstream(DataFolder() / "EnginePower_Level", std::ios::binary) << content;
    }

    Sprite* Icon = nullptr;
    UpgradableSo* Data = nullptr;
    Buyer* TheBuyer = nullptr;
    TextBlock* CostLabel = nullptr;
    ImageBlock* IconBlock = nullptr;
    TextBlock* NameLabel = nullptr;
    TextBlock* ValueLabel = nullptr;
    UpgradeableButton* Row = nullptr;
};

TEST_F(UpgradeableButtonTest, RowLoadsShowsAndBuysLevels) {
    WriteLevel("\xEF\xBB\xBF" "1");
    LoadRow(TextType::Level, "Lv ", "!");
    EXPECT_EQ(CostLabel->Text(), "100");
    EXPECT_EQ(ValueLabel->Text(), "Lv 1!");
    EXPECT_EQ(NameLabel->Text(), "scene name");  // icon and name come before the first frame
    EXPECT_EQ(IconBlock->GetSprite(), nullptr);
    RunFrames(1);
    EXPECT_EQ(NameLabel->Text(), "Engine");
    EXPECT_EQ(IconBlock->GetSprite(), Icon);

    BalanceManager::SetBalance(1000);
    TheBuyer->AttemptToBuy();
    EXPECT_EQ(BalanceManager::CurrentBalance(), 900);
    EXPECT_EQ(Data->Level(), 2);
    EXPECT_EQ(CostLabel->Text(), "150");
    EXPECT_EQ(ValueLabel->Text(), "Lv 2!");

    TheBuyer->AttemptToBuy();  // reaches the maximum
    EXPECT_EQ(BalanceManager::CurrentBalance(), 750);
    EXPECT_TRUE(Data->IsMaxedOut());
    EXPECT_EQ(CostLabel->Text(), "MAX");
    EXPECT_EQ(ValueLabel->Text(), "Lv MAX!");
    EXPECT_EQ(TheBuyer->GetCost(), INT_MAX);

    // A maxed-out upgrade can never take the balance, however large.
    BalanceManager::SetBalance(INT_MAX);
    // The balance now equals the INT_MAX cost, so a plain "balance >= cost" test would let this
    // purchase through; the maximum level has to block it.
    TheBuyer->AttemptToBuy();
    EXPECT_EQ(BalanceManager::CurrentBalance(), INT_MAX);
    EXPECT_EQ(Data->Level(), 3);
}

TEST_F(UpgradeableButtonTest, ValueTextUsesUpToTwoDecimalsInTheCurrentCulture) {
    LoadRow(TextType::Value);
    EXPECT_EQ(ValueLabel->Text(), "2.5");
    Data->SetLevel(2);
    Row->UpdateUi();
    EXPECT_EQ(ValueLabel->Text(), "3");
    Data->SetLevel(3);
    Row->UpdateUi();
    EXPECT_EQ(ValueLabel->Text(), "3.14");

    Engine::Culture comma;
    comma.DecimalSeparator = ",";
    Engine::Culture::SetCurrent(comma);
    // The level has not changed since the last check, so the new separator shows that the text is
    // formatted again on each UpdateUi.
    Row->UpdateUi();
    EXPECT_EQ(ValueLabel->Text(), "3,14");
}

TEST_F(UpgradeableButtonTest, UnknownTextTypeWritesOnlyPrefixAndSuffix) {
    LoadRow(static_cast<TextType>(5), "<", ">");
    EXPECT_EQ(ValueLabel->Text(), "<>");
}

TEST_F(UpgradeableButtonTest, SavedLevelAtTheMaximumShowsMaxAtOnce) {
    // Level 7 exceeds the maximum of 3 and is clamped on loading, before any frame has run.
    WriteLevel("\xEF\xBB\xBF" "7");
    LoadRow(TextType::Level);
    EXPECT_EQ(Data->Level(), 3);
    EXPECT_EQ(CostLabel->Text(), "MAX");
    EXPECT_EQ(ValueLabel->Text(), "MAX");
}

TEST_F(UpgradeableButtonTest, CorruptSavedLevelStillGivesAPositivePrice) {
    // Taken as it stands, level -40 would be priced at 100 + 50 * (-41) = -1950, and buying would
    // add money. It is raised to level 1 instead.
    WriteLevel("\xEF\xBB\xBF" "-40");
    LoadRow(TextType::Level);
    EXPECT_EQ(Data->Level(), 1);
    EXPECT_EQ(CostLabel->Text(), "100");
}

TEST_F(UpgradeableButtonTest, QuitSavesTheLevel) {
    LoadRow(TextType::Level);
    Data->SetLevel(2);
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "EnginePower_Level"));
    App().Quit();
    RestartApp();
    // The new asset shares only the save key with the old one, so level 2 must come from the file
    // written on quitting.
    MakeData();
    Data->Load();
    EXPECT_EQ(Data->Level(), 2);
}

TEST_F(UpgradeableButtonTest, RowWithoutUpgradeLogsAndShowsNothing) {
    LoadScene([&](Scene& s) {
        auto* o = s.CreateObject("UpgradeRow");
        ValueLabel = o->AddComponent<TextBlock>("scene value");
        Row = o->AddComponent<UpgradeableButton>();
        Row->CurrentValueText.Text = ValueLabel;
    });
    RunFrames(1);
    // The first frame, the purchase callback and quitting all have to cope with the absent upgrade
    // and leave the scene's own text alone.
    Row->BuySuccessful();
    App().Quit();
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "UpgradeableButton has no UpgradeData"));
    EXPECT_EQ(ValueLabel->Text(), "scene value");
}

}  // namespace
