/*
 * Checks how RefValueText joins its elements, each a prefix, a number and a suffix, into the
 * TextBlock on its object. LoadText loads a scene with elements made by Piece, and the block keeps
 * its placed text until the first frame or until the asset of an AutoUpdate element notifies. A
 * refresh is synchronous and reads the whole list again, not just the element that changed. Some
 * tests also follow the subscriptions through OnValueChanged.Count.
 */
#include "Vostrel/Scripts/UI/RefValueText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Math/NumberFormat.h"
#include "Engine/UI/TextBlock.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

using Engine::Culture;
using Engine::LogLevel;
using Engine::Scene;
using Engine::TextBlock;
using Vostrel::Scripts::ReferenceValue::Float01Ref;
using Vostrel::Scripts::ReferenceValue::FloatRef;
using Vostrel::Scripts::ReferenceValue::IntRef;
using Vostrel::Scripts::ReferenceValue::RefValue;
using Vostrel::Scripts::UI::RefValueText;
using Element = RefValueText::RefValueTextElement;

namespace {

class RefValueTextTest : public TestSupport::AppFixture {
protected:
    // Once this returns, AutoUpdate elements are subscribed, but the text is still "as placed"
    // because no frame has run.
    RefValueText* LoadText(std::vector<Element> elements) {
        RefValueText* line = nullptr;
        LoadScene([&](Scene& s) {
            auto* o = s.CreateObject("Line");
            Text = o->AddComponent<TextBlock>("as placed");
            line = o->AddComponent<RefValueText>();
            line->Elements = std::move(elements);
        });
        return line;
    }

    static Element Piece(RefValue* reference, std::string prefix = {}, std::string suffix = {}, int decimals = 1,
                         bool autoUpdate = false) {
        Element e;
        e.Prefix = std::move(prefix);
        e.Reference = reference;
        e.DecimalCount = decimals;
        e.Suffix = std::move(suffix);
        e.AutoUpdate = autoUpdate;
        return e;
    }

    TextBlock* Text = nullptr;
};

TEST_F(RefValueTextTest, JoinsTheElementsBeforeTheFirstFrame) {
    auto* distance = MakeAsset<FloatRef>("Distance");
    auto* laps = MakeAsset<IntRef>("Laps");
    distance->SetValue(12.34f);
    laps->SetValue(3);
    // Piece(laps) asks for one decimal by default, yet an integer ignores the count: 12.34 gives
    // 12.3 and 3 stays 3, joined without a separator.
    LoadText({Piece(distance, "x=", "m"), Piece(laps)});
    EXPECT_EQ(Text->Text(), "as placed");
    RunFrames(1);
    EXPECT_EQ(Text->Text(), "x=12.3m3");
}

TEST_F(RefValueTextTest, AnEmptyListWritesAnEmptyText) {
    LoadText({});
    RunFrames(1);
    EXPECT_EQ(Text->Text(), "");
}

// Floats keep the decimal point although the current culture has a comma, while the integer takes
// its minus from that culture. In the expected string the escape ends after four hex digits, so
// the last 5 is the digit of -5.
TEST_F(RefValueTextTest, NumbersUseTheFixedCultureAndIntegersTheCurrentMinusSign) {
    Culture c;
    c.Name = "xx";
    c.DecimalSeparator = ",";
    c.MinusSign = "\u2212";
    Culture::SetCurrent(c);
    auto* speed = MakeAsset<FloatRef>("Speed");
    auto* score = MakeAsset<IntRef>("Score");
    speed->SetValue(2.456f);
    score->SetValue(-5);
    LoadText({Piece(speed, "", " ", 1), Piece(score)});
    RunFrames(1);
    EXPECT_EQ(Text->Text(), "2.5 \u22125");
}

TEST_F(RefValueTextTest, DecimalCountsOutsideTheRangeAreClamped) {
    auto* speed = MakeAsset<FloatRef>("Speed");
    speed->SetValue(2.5f);
    struct Case {
        int Decimals;
        std::string Text;
    };
    // 2.5 with no decimals rounds away from zero to 3. 150 counts as 99 decimals, which is the 5
    // followed by 98 zeros.
    const Case cases[] = {{-1, "3"}, {0, "3"}, {2, "2.50"}, {150, "2.5" + std::string(98, '0')}};
    for (const Case& c : cases) {
        Logs().Clear();
        // GetString works on an element alone, so no scene is loaded.
        EXPECT_EQ(Piece(speed, "", "", c.Decimals).GetString(), c.Text) << c.Decimals;
        EXPECT_EQ(Logs().Has(LogLevel::Error, "Decimal count must be 0 to 99"), c.Decimals < 0 || c.Decimals > 99);
    }
}

TEST_F(RefValueTextTest, OnlyAutoUpdateElementsRefreshAndEveryWriteDoes) {
    auto* coins = MakeAsset<IntRef>("Coins");
    auto* gems = MakeAsset<IntRef>("Gems");
    RefValueText* line = LoadText({Piece(coins, "", "/", 1, true), Piece(gems)});
    RunFrames(1);
    EXPECT_EQ(Text->Text(), "0/0");

    gems->SetValue(7);
    EXPECT_EQ(Text->Text(), "0/0") << "not marked for updates";
    coins->SetValue(0);  // the same value still notifies
    // The write to coins rebuilds the whole line, which also brings in the 7 that gems has held
    // unnoticed.
    EXPECT_EQ(Text->Text(), "0/7");

    line->SetEnabled(false);
    coins->SetValue(4);
    EXPECT_EQ(Text->Text(), "0/7");
    // Disabling removes the subscription, so the 4 does not reach the text; the first write after
    // enabling shows 5.
    EXPECT_EQ(coins->OnValueChanged.Count(), 0u);
    line->SetEnabled(true);
    EXPECT_EQ(Text->Text(), "0/7") << "enabling again does not refresh";
    coins->SetValue(5);
    EXPECT_EQ(Text->Text(), "5/7");
}

// Subscriptions go by element and not by asset, so disabling has to remove both; one left behind
// would still refresh a disabled line.
TEST_F(RefValueTextTest, AnAssetNamedTwiceIsFollowedTwice) {
    auto* coins = MakeAsset<IntRef>("Coins");
    RefValueText* line = LoadText({Piece(coins, "", "", 1, true), Piece(coins, "+", "", 1, true)});
    EXPECT_EQ(coins->OnValueChanged.Count(), 2u);
    coins->SetValue(2);
    EXPECT_EQ(Text->Text(), "2+2");
    line->SetEnabled(false);
    EXPECT_EQ(coins->OnValueChanged.Count(), 0u);
}

TEST_F(RefValueTextTest, AnElementOfAnotherTypeAbandonsTheRefreshAndTheTextStays) {
    auto* coins = MakeAsset<IntRef>("Coins");
    auto* share = MakeAsset<Float01Ref>("Share");
    RefValueText* line = LoadText({Piece(coins, "", "", 1, true)});
    coins->SetValue(3);
    EXPECT_EQ(Text->Text(), "3");

    struct Case {
        RefValue* Reference;
        const char* Error;
    };
    const Case cases[] = {{share, "RefValue Share is not a valid type for RefValueText"},
                          {nullptr, "RefValue null is not a valid type for RefValueText"}};
    for (const Case& c : cases) {
        Logs().Clear();
        // The new element has the prefix "!", so an unchanged 3 shows that no part of it was
        // written. Changing Elements does not refresh by itself, hence the call to UpdateText.
        line->Elements.push_back(Piece(c.Reference, "!"));
        line->UpdateText();
        EXPECT_EQ(Text->Text(), "3");
        EXPECT_TRUE(Logs().Has(LogLevel::Error, c.Error));
        EXPECT_EQ(Logs().Entries().back().Context, "Line");
        line->Elements.pop_back();
    }
}

TEST_F(RefValueTextTest, WithoutATextBlockItLogsOnce) {
    LoadScene([&](Scene& s) {
        auto* line = s.CreateObject("Line")->AddComponent<RefValueText>();
        line->Elements.push_back(Piece(MakeAsset<IntRef>("Coins")));
    });
    // The second frame would log the error again if the refresh were tried on every frame.
    RunFrames(2);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, RefValueText::NO_TEXT_BLOCK));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
}

}  // namespace
