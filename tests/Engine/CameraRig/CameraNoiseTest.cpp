// The noise channel: deterministic shake scaled by its amplitude and frequency gains.
#include "Engine/CameraRig/CameraNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/Camera.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Runs whole frames on a small scene and compares the main camera's transform with what the noise
// profile gives at the time the noise channel reports. The fixture builds a main camera, a profile
// and a rig that carries both the virtual camera and the noise, so the shake reaches the main
// camera only through a frame. The parametrised suite reuses that rig to vary amplitude, frequency
// and time scale, NaN included. Gains and scale have to be set before the frames run, since noise
// time builds up frame by frame.
constexpr float EPS = 1e-4f;

class CameraNoiseTest : public TestSupport::AppFixture {
protected:
    // A main camera driven by a virtual camera at the origin looking along +z,
    // with a noise channel on the rig's six-dimensional shake.
    CameraNoise* MakeShakenRig() {
        _main = App().CreateObject("main")->AddComponent<Camera>();
        // The tag makes this the camera that virtual cameras drive; the tests read the shake from
        // its transform.
        _main->TaggedMain = true;
        _profile = MakeAsset<NoiseProfile>("shake");
        _profile->UseSixDimensionalShake();
        SceneObject* rig = App().CreateObject("rig");
        rig->AddComponent<VirtualCamera>();
        auto* noise = rig->AddComponent<CameraNoise>();
        // The rig keeps its default place at the origin without rotation, so the main camera's
        // position is the shake offset and nothing else.
        noise->Profile = _profile;
        return noise;
    }
    Camera* _main = nullptr;
    NoiseProfile* _profile = nullptr;
};

}  // namespace

TEST_F(CameraNoiseTest, TheMainCameraIsShakenByTheProfileAtTheNoiseTime) {
    CameraNoise* noise = MakeShakenRig();
    noise->AmplitudeGain = 2;
    RunFrames(10);
    const double t = noise->NoiseTime();
    // Ten frames of 1/60 s at frequency gain 1 and time scale 1 add up to about 0.1667 s.
    EXPECT_NEAR(t, 10.0 / 60.0, 1e-6);
    Vector3 expected = _profile->PositionAt(t) * 2.0f;
    Vector3 actual = _main->GetTransform().Position();
    EXPECT_NEAR(actual.x, expected.x, EPS);
    EXPECT_NEAR(actual.y, expected.y, EPS);
    EXPECT_NEAR(actual.z, expected.z, EPS);
    // Guards the comparisons above: if the profile gave almost nothing at this time, an unshaken
    // camera would match it as well.
    EXPECT_GT(expected.Magnitude(), 0.01f);
    // The gain multiplies the Euler angles before they become a quaternion, so the expected value
    // has to be built in the same order.
    Quaternion rotation = Quaternion::Euler(_profile->RotationAt(t) * 2.0f);
    EXPECT_TRUE(Quaternion::ApproxEqual(_main->GetTransform().Rotation(), rotation));
}

TEST_F(CameraNoiseTest, TheSameFramesGiveTheSameShake) {
    std::vector<Vector3> first;
    CameraNoise* noise = MakeShakenRig();
    noise->FrequencyGain = 3;
    for (int i = 0; i < 20; ++i) {
        RunFrames(1);
        // Positions are stored by value, so they outlast the application that is about to be
        // restarted.
        first.push_back(_main->GetTransform().Position());
    }
    RestartApp();
    // The restart leaves _main and _profile pointing into the old application; building the rig
    // again renews both, and the frequency gain has to be set again on the new component.
    noise = MakeShakenRig();
    noise->FrequencyGain = 3;
    for (int i = 0; i < 20; ++i) {
        RunFrames(1);
        // Exact equality, without a tolerance: the same sequence of frames must repeat the same
        // floats.
        EXPECT_EQ(_main->GetTransform().Position(), first[static_cast<std::size_t>(i)]) << "frame " << i;
    }
}

struct GainCase {
    std::string Name;
    float Amplitude, Frequency, TimeScale;
    double ExpectedNoiseTime;  // after 30 frames of 1/60 s
    // False means only that the position is not compared with the profile; what is checked instead
    // depends on the amplitude.
    bool Shaken;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const GainCase& c, std::ostream* os) { *os << c.Name; }

// Expected noise time is 30/60 s times frequency times time scale: 0.5 * 2 * 1 = 1.0 for double
// frequency, 0.5 * 1 * 0.5 = 0.25 at half scale. A NaN frequency adds nothing, so the time stays
// at 0. Amplitude has no part in it, which is why the zero and NaN amplitude rows still advance.
const GainCase GAIN_CASES[] = {
    {"DefaultGains", 1, 1, 1, 0.5, true},
    {"DoubleFrequencyRunsNoiseTimeTwiceAsFast", 1, 2, 1, 1.0, true},
    {"ZeroFrequencyFreezesTheShake", 1, 0, 1, 0.0, false},
    {"ZeroAmplitudeStillsTheCamera", 0, 2, 1, 1.0, false},
    {"HalfTimeScaleHalvesNoiseTime", 1, 1, 0.5f, 0.25, true},
    {"NaNFrequencyLeavesNoiseTimeAlone", 1, std::nanf(""), 1, 0.0, false},
    {"NaNAmplitudeGivesNoShake", std::nanf(""), 1, 1, 0.5, false},
};

class CameraNoiseGainTest : public CameraNoiseTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(CameraNoiseGainTest, GainsScaleTheShake) {
    const GainCase& c = GetParam();
    CameraNoise* noise = MakeShakenRig();
    noise->AmplitudeGain = c.Amplitude;
    noise->FrequencyGain = c.Frequency;
    Time::SetScale(c.TimeScale);
    RunFrames(30);
    EXPECT_NEAR(noise->NoiseTime(), c.ExpectedNoiseTime, 1e-5);
    Vector3 p = _main->GetTransform().Position();
    // A NaN gain must not reach the transform, where it would spread into whatever is computed
    // from the camera's position.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // At noise time 0 every wave of the profile still has its phase, so a frozen
    // shake is not zero; a stilled one is.
    if (c.Shaken) {
        EXPECT_EQ(p, _profile->PositionAt(noise->NoiseTime()) * c.Amplitude);
    } else if (c.Amplitude == 0 || std::isnan(c.Amplitude)) {
        // Reached by the zero and NaN amplitude rows. The rows with zero or NaN frequency match
        // neither branch and are checked only for noise time and finite values.
        EXPECT_EQ(p, Vector3{});
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Gains, CameraNoiseGainTest, ::testing::ValuesIn(GAIN_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CameraNoiseTest, WithoutAProfileOrWhenDisabledTheCameraIsNotShaken) {
    CameraNoise* noise = MakeShakenRig();
    noise->Profile = nullptr;
    RunFrames(5);
    EXPECT_EQ(_main->GetTransform().Position(), Vector3{});
    // The profile goes back in first, so that the second half depends on the disabled component
    // alone.
    noise->Profile = _profile;
    noise->SetEnabled(false);
    RunFrames(5);
    EXPECT_EQ(_main->GetTransform().Position(), Vector3{});
    EXPECT_TRUE(Quaternion::ApproxEqual(_main->GetTransform().Rotation(), Quaternion::Identity()));
}
