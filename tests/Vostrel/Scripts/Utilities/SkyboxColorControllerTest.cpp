// The sky and fog a level is drawn with, picked by the level number.
#include "Vostrel/Scripts/Utilities/SkyboxColorController.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Render/RenderSettings.h"
#include "Support/AppFixture.h"
#include "Support/ColorMatchers.h"

using namespace Engine;
using Vostrel::Scripts::ReferenceValue::IntRef;
using Vostrel::Scripts::Utilities::SkyboxColorController;
using Vostrel::Scripts::Utilities::SkyboxDetail;

namespace {

// Three clearly different colours, so a wrong pick cannot pass for the right one.
const Color FOGS[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
// Equal to none of the entries above, so a fog that was left alone can be told from one that was
// set.
const Color UNTOUCHED_FOG{0.3f, 0.3f, 0.3f, 1};

struct SkyCase {
    std::string Name;
    int Level;
    // How many of the three prepared skies go into the list. It must not exceed 3, the length of
    // both arrays the test reads from.
    int Entries;
    std::optional<int> Expected;  // none: sky and fog stay as they were, with a warning
    // Read only when Expected is empty; the other cases leave it null.
    const char* Warning;
};
void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.Name; }

class SkyboxColorControllerCases : public TestSupport::AppFixture, public ::testing::WithParamInterface<SkyCase> {};

// Sets a known sky and fog first, then loads the controller with the case's level and list, and
// looks at the render settings after one frame.
TEST_P(SkyboxColorControllerCases, TheLevelPicksTheSkyAndFog) {
    const SkyCase& c = GetParam();
    Material* skies[3] = {MakeAsset<Material>("SkyA", "Sky"), MakeAsset<Material>("SkyB", "Sky"),
                          MakeAsset<Material>("SkyC", "Sky")};
    Material* before = MakeAsset<Material>("Before", "Sky");
    RenderSettings::SetSkyboxMaterial(before);
    RenderSettings::SetFogColor(UNTOUCHED_FOG);
    auto* level = MakeAsset<IntRef>("CurrentLevel");
    level->SetValue(c.Level);

    // The details are filled in while the scene is being composed, so the controller starts with
    // its list and level already in place.
    LoadScene([&](Scene& s) {
        auto* sky = s.CreateObject("Sky")->AddComponent<SkyboxColorController>();
        sky->CurrentLevelRef = level;
        for (int i = 0; i < c.Entries; ++i) sky->SkyboxDetails.push_back(SkyboxDetail{skies[i], FOGS[i]});
    });
    // Nothing is drawn differently until the controller's first frame.
    EXPECT_EQ(RenderSettings::SkyboxMaterial(), before);
    RunFrames(1);

    if (c.Expected) {
        EXPECT_EQ(RenderSettings::SkyboxMaterial(), skies[*c.Expected]);
        EXPECT_TRUE(TestSupport::ColorNear(RenderSettings::FogColor(), FOGS[*c.Expected]));
        // A normal pick must be silent, so the warning stays a sign that nothing was chosen.
        EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
    } else {
        // Sky and fog must both be left alone; setting just one of them would give a level a
        // mismatched pair.
        EXPECT_EQ(RenderSettings::SkyboxMaterial(), before);
        EXPECT_TRUE(TestSupport::ColorNear(RenderSettings::FogColor(), UNTOUCHED_FOG));
        EXPECT_TRUE(Logs().Has(LogLevel::Warning, c.Warning));
    }
    // Holds for both branches: a bad level or an empty list is worth a warning, not an error.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// The index follows (level - 1) modulo the number of entries: level 7 with 3 entries gives 6 % 3 =
// 0, and INT_MAX gives 2147483646 % 3 = 0. Levels below one take no sky, and for INT_MIN the
// subtraction would not even fit in an int. With an empty list and level 0 together, the warning
// about the list is the one expected.
INSTANTIATE_TEST_SUITE_P(
    Levels, SkyboxColorControllerCases,
    ::testing::Values(SkyCase{"Level1First", 1, 3, 0, nullptr}, SkyCase{"Level2Second", 2, 3, 1, nullptr},
                      SkyCase{"Level3Third", 3, 3, 2, nullptr}, SkyCase{"Level4WrapsToFirst", 4, 3, 0, nullptr},
                      SkyCase{"Level7WrapsToFirst", 7, 3, 0, nullptr}, SkyCase{"OneEntryForAll", 9, 1, 0, nullptr},
                      SkyCase{"HighestLevel", INT_MAX, 3, 0, nullptr},
                      SkyCase{"Level0Unchanged", 0, 3, std::nullopt, SkyboxColorController::LEVEL_BELOW_ONE_WARNING},
                      SkyCase{"NegativeLevelUnchanged", -4, 3, std::nullopt,
                              SkyboxColorController::LEVEL_BELOW_ONE_WARNING},
                      SkyCase{"LowestLevelUnchanged", INT_MIN, 3, std::nullopt,
                              SkyboxColorController::LEVEL_BELOW_ONE_WARNING},
                      SkyCase{"EmptyListUnchanged", 1, 0, std::nullopt, SkyboxColorController::NO_SKIES_WARNING},
                      SkyCase{"EmptyListLevel0Unchanged", 0, 0, std::nullopt,
                              SkyboxColorController::NO_SKIES_WARNING}),
    [](const auto& info) { return info.param.Name; });

// The same fixture without parameters, for the tests that build their own scenes.
class SkyboxColorControllerTest : public TestSupport::AppFixture {};

TEST_F(SkyboxColorControllerTest, WithoutALevelAssetTheSkyStaysWithAWarning) {
    Material* before = MakeAsset<Material>("Before", "Sky");
    RenderSettings::SetSkyboxMaterial(before);
    LoadScene([&](Scene& s) {
        auto* sky = s.CreateObject("Sky")->AddComponent<SkyboxColorController>();
        // A usable entry is present, so the missing level asset is the only thing that can keep
        // the sky from changing.
        sky->SkyboxDetails.push_back(SkyboxDetail{MakeAsset<Material>("SkyA", "Sky"), FOGS[0]});
    });
    RunFrames(1);
    EXPECT_EQ(RenderSettings::SkyboxMaterial(), before);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, SkyboxColorController::NO_LEVEL_WARNING));
}

// Two entries with level 1 at the start pick the first sky. Raising the level afterwards must not
// swap the sky in the middle of a scene.
TEST_F(SkyboxColorControllerTest, TheSkyIsSetOnceAndStaysAcrossALevelChange) {
    Material* a = MakeAsset<Material>("SkyA", "Sky");
    Material* b = MakeAsset<Material>("SkyB", "Sky");
    auto* level = MakeAsset<IntRef>("CurrentLevel");
    level->SetValue(1);
    SkyboxColorController* sky = nullptr;
    LoadScene([&](Scene& s) {
        sky = s.CreateObject("Sky")->AddComponent<SkyboxColorController>();
        sky->CurrentLevelRef = level;
        sky->SkyboxDetails = {SkyboxDetail{a, FOGS[0]}, SkyboxDetail{b, FOGS[1]}};
    });
    RunFrames(1);
    level->SetValue(2);
    RunFrames(3);
    EXPECT_EQ(RenderSettings::SkyboxMaterial(), a);
    EXPECT_EQ(sky->Index(), 1);  // the index follows the level; the sky waits for the next scene
    // The authoring aid previews any level by the same rule.
    sky->TestOnLevel(4);
    // Level 4 with two entries gives 3 % 2 = 1, the second sky. It is applied at once, without a
    // frame in between.
    EXPECT_EQ(RenderSettings::SkyboxMaterial(), b);
    EXPECT_TRUE(TestSupport::ColorNear(RenderSettings::FogColor(), FOGS[1]));
}

}  // namespace
