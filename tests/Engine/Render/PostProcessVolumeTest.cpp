// Volumes blend by priority and weight.
#include "Engine/Render/PostProcessVolume.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Sets up volumes in the app and checks the one state that Evaluate blends from them. Evaluate
// takes no arguments and finds the volumes by itself, so a test only has to create them. In the
// table each row gives a volume its own profile, weight and priority, and the last test switches
// an effect and then a whole volume off.
struct VolumeSpec {
    float Blur;
    float Lens;
    float Weight;
    float Priority;
};
struct BlendCase {
    std::string Name;
    std::vector<VolumeSpec> Volumes;
    // The expected result after all volumes, where blending starts from 0.
    float Blur;
    float Lens;
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.Name; }

class PostProcessBlend : public TestSupport::AppFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(PostProcessBlend, MovesEachValueTowardEachVolumeByItsWeight) {
    int n = 0;
    for (const VolumeSpec& v : GetParam().Volumes) {
        auto* profile = MakeAsset<PostProcessProfile>("Profile" + std::to_string(n++));
        profile->AddMotionBlur()->Intensity = v.Blur;
        profile->AddLensDistortion()->Intensity = v.Lens;
        auto* volume = App().CreateObject("Volume")->AddComponent<PostProcessVolume>();
        volume->Profile = profile;
        volume->Weight = v.Weight;
        volume->Priority = v.Priority;
    }
    const PostProcessState s = PostProcessVolume::Evaluate();
    EXPECT_NEAR(s.MotionBlurIntensity, GetParam().Blur, 1e-6f);
    EXPECT_NEAR(s.LensDistortionIntensity, GetParam().Lens, 1e-6f);
}

// Volumes apply from low to high priority, each moving the value by its weight. In
// HigherPriorityLast 0.2 is set first and then fully replaced by 1.0, although that volume is
// listed first. HalfOverFull goes to 1.0 and then halfway to 0, giving 0.5. A weight of 3 is held
// to 1, or the blur would overshoot to 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostProcessBlend,
    ::testing::Values(BlendCase{"None", {}, 0.0f, 0.0f}, BlendCase{"FullWeight", {{0.5f, -0.1f, 1, 0}}, 0.5f, -0.1f},
                      BlendCase{"HalfWeight", {{0.5f, -0.1f, 0.5f, 0}}, 0.25f, -0.05f},
                      BlendCase{"ZeroWeight", {{0.5f, -0.1f, 0, 0}}, 0.0f, 0.0f},
                      BlendCase{"WeightAboveOneIsOne", {{0.5f, -0.1f, 3, 0}}, 0.5f, -0.1f},
                      BlendCase{"HigherPriorityLast", {{1.0f, 0, 1, 5}, {0.2f, 0, 1, 0}}, 1.0f, 0.0f},
                      BlendCase{"HalfOverFull", {{1.0f, 0, 1, 0}, {0.0f, 0, 0.5f, 1}}, 0.5f, 0.0f}),
    [](const auto& info) { return info.param.Name; });

class PostProcessVolumeTest : public TestSupport::AppFixture {};

TEST_F(PostProcessVolumeTest, InactiveVolumesAndEffectsCountForNothing) {
    auto* profile = MakeAsset<PostProcessProfile>("Nitro");
    profile->AddMotionBlur()->Intensity = 0.5f;
    // The profile holds motion blur alone, so the evaluations below also run with an effect
    // missing.
    EXPECT_EQ(profile->GetLensDistortion(), nullptr);
    auto* volume = App().CreateObject("Volume")->AddComponent<PostProcessVolume>();
    volume->Profile = profile;
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().MotionBlurIntensity, 0.5f);
    profile->GetMotionBlur()->Active = false;
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().MotionBlurIntensity, 0.0f);
    // The effect is switched on again so that the last check depends on the disabled volume alone.
    profile->GetMotionBlur()->Active = true;
    volume->SetEnabled(false);
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().MotionBlurIntensity, 0.0f);
}

}  // namespace
