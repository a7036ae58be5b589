/*
 * Checks the text PercentageText writes into the TextBlock on its own object. A FloatRef already
 * holds percent (37.5 shows as 37.5%), while a Float01Ref holds a fraction shown times 100 (0.375
 * gives the same text). LoadText builds the scene and leaves the block in Text; the tests then
 * write to the asset, disable the component or swap its reference. No frame is run here, so the
 * expected strings also require a refresh during the load and inside the write itself.
 */
#include "Vostrel/Scripts/UI/PercentageText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
using Vostrel::Scripts::UI::PercentageText;

namespace {

// A culture with a decimal comma and a spaced percent sign.
Culture Spaced() {
    Culture c;
    c.Name = "de-DE";
    c.DecimalSeparator = ",";
    c.GroupSeparator = ".";
    c.PercentPositivePattern = "n %";
    c.PercentNegativePattern = "-n %";
    return c;
}

class PercentageTextTest : public TestSupport::AppFixture {
protected:
    // The block starts with a placeholder, so a component that wrote nothing would be noticed.
    // Reference and DecimalPlaces are set inside the callback because the first text is formatted
    // from them by the time LoadScene returns. A second call loads another scene and points Text
    // at the new block.
    PercentageText* LoadText(RefValue* reference, int decimals = 0) {
        PercentageText* percent = nullptr;
        LoadScene([&](Scene& s) {
            auto* o = s.CreateObject("Percent");
            Text = o->AddComponent<TextBlock>("as placed");
            percent = o->AddComponent<PercentageText>();
            percent->Reference = reference;
            percent->DecimalPlaces = decimals;
        });
        return percent;
    }

    TextBlock* Text = nullptr;
};

enum class Kind { Percent, Fraction };

// Value is in the unit of the chosen asset, so the same 37.5% needs 37.5 for Percent and 0.375 for
// Fraction.
struct PercentCase {
    const char* Name;
    Kind Asset;
    float Value;
    int Decimals;
    bool SpacedCulture;
    std::string Text;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter with it;
// otherwise it would dump the bytes of the struct.
void PrintTo(const PercentCase& c, std::ostream* out) {
    *out << c.Name << ": " << (c.Asset == Kind::Percent ? "FloatRef " : "Float01Ref ") << c.Value << ", " << c.Decimals
         << " decimals";
}

class PercentageTexts : public PercentageTextTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(PercentageTexts, ShowTheValueAsAPercentage) {
    const PercentCase& c = GetParam();
    // The culture has to be in place before LoadText, since the text is formatted during the load
    // and nothing refreshes it afterwards.
    if (c.SpacedCulture) Culture::SetCurrent(Spaced());
    RefValue* reference = nullptr;
    if (c.Asset == Kind::Percent) {
        auto* asset = MakeAsset<FloatRef>("Share");
        asset->SetValue(c.Value);
        reference = asset;
    } else {
        auto* asset = MakeAsset<Float01Ref>("Share");
        asset->SetValue(c.Value);
        reference = asset;
    }
    LoadText(reference, c.Decimals);
    EXPECT_EQ(Text->Text(), c.Text);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// The halves are values a float holds exactly, so they test the rounding rule and not a conversion
// error: 12.5 with no decimals becomes 13, where rounding to even would give 12, and -12.5 becomes
// -13.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentageTexts,
    ::testing::Values(PercentCase{"PercentWithOneDecimal", Kind::Percent, 37.5f, 1, false, "37.5%"},
                      PercentCase{"FractionWithOneDecimal", Kind::Fraction, 0.375f, 1, false, "37.5%"},
                      PercentCase{"AboveAHundredIsNotClamped", Kind::Percent, 150, 0, false, "150%"},
                      PercentCase{"HalfRoundsAwayFromZero", Kind::Percent, 12.5f, 0, false, "13%"},
                      PercentCase{"NegativePercent", Kind::Percent, -12.5f, 0, false, "-13%"},
                      PercentCase{"GroupsInTheWholePart", Kind::Percent, 123456, 0, false, "123,456%"},
                      PercentCase{"FullFraction", Kind::Fraction, 1, 0, false, "100%"},
                      PercentCase{"CulturePattern", Kind::Fraction, 0.375f, 1, true, "37,5 %"},
                      PercentCase{"CultureNegativePattern", Kind::Percent, -2.25f, 2, true, "-2,25 %"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PercentageTextTest, FollowsEveryWriteWhileEnabled) {
    auto* share = MakeAsset<Float01Ref>("Share");
    PercentageText* percent = LoadText(share);
    EXPECT_EQ(Text->Text(), "0%");
    share->SetValue(0.25f);
    EXPECT_EQ(Text->Text(), "25%");

    percent->SetEnabled(false);
    share->SetValue(0.5f);
    EXPECT_EQ(Text->Text(), "25%");
    percent->SetEnabled(true);  // refreshes at once
    EXPECT_EQ(Text->Text(), "50%");
    EXPECT_EQ(share->OnValueChanged.Count(), 1u);
}

// The 40 is not shown: an unsupported type gives the same zero as no reference, formatted with the
// requested single decimal.
TEST_F(PercentageTextTest, AnotherAssetTypeOrNoneShowsZeroWithTheError) {
    struct Case {
        const char* Name;
        RefValue* Reference;
        const char* Error;
    };
    auto* lives = MakeAsset<IntRef>("Lives");
    lives->SetValue(40);
    const Case cases[] = {
        {"IntRef", lives, "RefValue Lives is not a valid type for PercentageText"},
        {"None", nullptr, "RefValue null is not a valid type for PercentageText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Logs().Clear();
        PercentageText* percent = LoadText(c.Reference, 1);
        EXPECT_EQ(Text->Text(), "0.0%");
        EXPECT_TRUE(Logs().Has(LogLevel::Error, c.Error));
        EXPECT_FALSE(percent->ValidateReference());
        if (c.Reference) {
            c.Reference->ValueHasChanged();  // logged again at every refresh
            // One error comes from the load and one from this notification, so ValidateReference
            // returns its false without logging an error.
            EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
        }
    }
}

// -2 counts as 0, which drops the decimal separator too, and 150 counts as 99, so the 50 is
// followed by 99 zeros.
TEST_F(PercentageTextTest, DecimalPlacesOutsideTheRangeAreClamped) {
    auto* share = MakeAsset<Float01Ref>("Share");
    share->SetValue(0.5f);
    LoadText(share, -2);
    EXPECT_EQ(Text->Text(), "50%");
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Decimal count must be 0 to 99"));

    LoadText(share, 150);
    EXPECT_EQ(Text->Text(), "50." + std::string(99, '0') + "%");
}

TEST_F(PercentageTextTest, ValidatesOnlyNumberAssets) {
    PercentageText* percent = LoadText(MakeAsset<FloatRef>("Percent"));
    EXPECT_TRUE(percent->ValidateReference());
    percent->Reference = MakeAsset<Float01Ref>("Fraction");
    EXPECT_TRUE(percent->ValidateReference());
}

}  // namespace
