// Reading a clip's samples into a mix at the voice's pace, as the window's
// mixer does for every playing voice.
#include "Engine/Audio/SampleVoice.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

using Engine::SampleVoice;

namespace {

// Checks SampleVoice arithmetic: the step worked out from rates and pitch, interpolated reading,
// looping, gain, resuming, and input that must stay silent. VoiceOf builds a voice over a caller's
// vector, AddTo mixes it into a float buffer and ExpectFrames compares the result. Each
// parameterised suite runs one body over a table of case structs. AddTo moves the voice on, so the
// order of calls on one voice matters.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Passes only a pointer and a count, so the vector must outlive the reading; the 0.0 is the
// starting position, counted in samples.
SampleVoice VoiceOf(const std::vector<float>& samples, double step, bool loop = false, float gain = 1.0f) {
    return SampleVoice{samples.data(), samples.size(), 0.0, step, gain, loop};
}

void ExpectFrames(const std::vector<float>& out, const std::vector<float>& expected) {
    // A size mismatch returns from this helper before the loop can index past the shorter vector,
    // but the calling test carries on.
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << "at " << i;
}

struct StepCase {
    std::string Name;
    int ClipRate;
    int OutRate;
    float Pitch;
    double Step;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.Name; }

class SampleVoiceStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SampleVoiceStepTest, FollowsTheClipRateTheOutputRateAndThePitch) {
    const StepCase& c = GetParam();
    // The step is clip rate over output rate times pitch, as in 44100 / 48000 * 1.5 = 1.378125; a
    // rate or pitch that is not positive and finite is expected to give 0.
    EXPECT_DOUBLE_EQ(SampleVoice::StepFor(c.ClipRate, c.OutRate, c.Pitch), c.Step);
}

INSTANTIATE_TEST_SUITE_P(Steps, SampleVoiceStepTest,
                         ::testing::Values(StepCase{"SameRate", 48000, 48000, 1.0f, 1.0},
                                           StepCase{"HalfRateClip", 24000, 48000, 1.0f, 0.5},
                                           StepCase{"DoublePitch", 48000, 48000, 2.0f, 2.0},
                                           StepCase{"OtherRateAndPitch", 44100, 48000, 1.5f, 1.378125},
                                           StepCase{"ZeroPitchPlaysNothing", 48000, 48000, 0.0f, 0.0},
                                           StepCase{"NegativePitchPlaysNothing", 48000, 48000, -1.0f, 0.0},
                                           StepCase{"NaNPitchPlaysNothing", 48000, 48000, NaN, 0.0},
                                           StepCase{"EndlessPitchPlaysNothing", 48000, 48000, INF, 0.0},
                                           StepCase{"NoClipRatePlaysNothing", 0, 48000, 1.0f, 0.0},
                                           StepCase{"NoOutputRatePlaysNothing", 48000, -1, 1.0f, 0.0}),
                         [](const auto& info) { return info.param.Name; });

TEST(SampleVoiceTest, ReadsBetweenSamplesAndEndsAfterTheLastOne) {
    const std::vector<float> clip{0.0f, 1.0f, 0.0f, -1.0f};
    SampleVoice voice = VoiceOf(clip, 0.5);
    std::vector<float> out(10, 0.0f);
    // At half a sample per frame, four samples last 4 / 0.5 = 8 frames, so two of the ten asked
    // for stay unwritten.
    EXPECT_EQ(voice.AddTo(out.data(), 10, 1), 8);
    // Past the last sample it fades towards silence; the frames after the end are left alone.
    ExpectFrames(out, {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f, 0.0f, 0.0f});
    EXPECT_FALSE(voice.Playing());
    EXPECT_EQ(voice.AddTo(out.data(), 10, 1), 0);
}

TEST(SampleVoiceTest, ALoopingVoiceGoesRoundFromTheLastSampleToTheFirst) {
    const std::vector<float> clip{0.0f, 0.1f, 0.2f, 0.3f};
    SampleVoice voice = VoiceOf(clip, 1.5, true);
    std::vector<float> out(8, 0.0f);
    EXPECT_EQ(voice.AddTo(out.data(), 8, 1), 8);
    // Positions 0, 1.5, 3, 0.5, 2, 3.5 (halfway from the last back to the first), 1, 2.5.
    ExpectFrames(out, {0.0f, 0.15f, 0.3f, 0.05f, 0.2f, 0.15f, 0.1f, 0.25f});
    EXPECT_TRUE(voice.Playing());
    // Eight steps of 1.5 cover 12 samples, exactly three rounds of the four-sample clip.
    EXPECT_DOUBLE_EQ(voice.Position, 0.0);  // 2.5 + 1.5 went round again
}

TEST(SampleVoiceTest, AddsTheSameScaledValueToEveryChannelOfAFrame) {
    const std::vector<float> clip{0.4f, -0.8f};
    SampleVoice voice = VoiceOf(clip, 1.0, false, 0.5f);
    std::vector<float> out(6, 0.25f);
    // The count returned is in frames, not floats: two samples fill two stereo frames, four
    // floats.
    EXPECT_EQ(voice.AddTo(out.data(), 3, 2), 2);
    // Mixing adds to what the buffer holds: 0.25 + 0.4 * 0.5 = 0.45 and 0.25 - 0.8 * 0.5 = -0.15.
    ExpectFrames(out, {0.45f, 0.45f, -0.15f, -0.15f, 0.25f, 0.25f});
}

TEST(SampleVoiceTest, AVoiceAlreadyAlongItsClipGoesOnFromThere) {
    const std::vector<float> clip{0.1f, 0.2f, 0.3f, 0.4f};
    SampleVoice voice = VoiceOf(clip, 1.0);
    std::vector<float> first(2, 0.0f), second(4, 0.0f);
    voice.AddTo(first.data(), 2, 1);
    // The first call used up two of the four samples, so only two are left for the four frames
    // asked for here.
    EXPECT_EQ(voice.AddTo(second.data(), 4, 1), 2);
    ExpectFrames(first, {0.1f, 0.2f});
    ExpectFrames(second, {0.3f, 0.4f, 0.0f, 0.0f});
}

struct SilentCase {
    std::string Name;
    SampleVoice Voice;
    // Frames the voice moves through, which can be above 0 although nothing audible is added: with
    // an unusable gain a voice still keeps its time.
    int Written;
};
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.Name; }

// Non-zero throughout, so a sample mixed in by mistake shows up in a zeroed buffer. The silent
// cases hold pointers into it, so it must live as long as they do.
const std::vector<float> LOUD{0.9f, 0.9f, 0.9f, 0.9f};

class SampleVoiceSilentTest : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SampleVoiceSilentTest, AddsNothingAndReadsNothingOutside) {
    SampleVoice voice = GetParam().Voice;
    std::vector<float> out(16, 0.0f);
    EXPECT_EQ(voice.AddTo(out.data(), 8, 2), GetParam().Written);
    // Compared exactly; a NaN that leaked into the buffer would fail too, since NaN equals
    // nothing.
    EXPECT_EQ(out, std::vector<float>(16, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Voices, SampleVoiceSilentTest,
    ::testing::Values(SilentCase{"NoSamples", SampleVoice{nullptr, 4, 0.0, 1.0, 1.0f, true}, 0},
                      SilentCase{"EmptyClip", SampleVoice{LOUD.data(), 0, 0.0, 1.0, 1.0f, true}, 0},
                      SilentCase{"StandingStill", SampleVoice{LOUD.data(), 4, 0.0, 0.0, 1.0f, true}, 0},
                      SilentCase{"NaNStep", SampleVoice{LOUD.data(), 4, 0.0, NaN, 1.0f, true}, 0},
                      SilentCase{"BackwardsStep", SampleVoice{LOUD.data(), 4, 0.0, -1.0, 1.0f, true}, 0},
                      SilentCase{"PastTheEnd", SampleVoice{LOUD.data(), 4, 7.0, 1.0, 1.0f, false}, 0},
                      SilentCase{"NaNGainStillMovesOn", SampleVoice{LOUD.data(), 4, 0.0, 1.0, NaN, false}, 4},
                      SilentCase{"EndlessGainStillMovesOn", SampleVoice{LOUD.data(), 4, 0.0, 1.0, INF, true}, 8}),
    [](const auto& info) { return info.param.Name; });

struct WrapCase {
    std::string Name;
    double Position;
    double Step;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.Name; }

class SampleVoiceWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(SampleVoiceWrapTest, ALoopingVoiceFromAnyPositionStaysInsideItsClip) {
    SampleVoice voice = VoiceOf(LOUD, GetParam().Step, true);
    voice.Position = GetParam().Position;
    std::vector<float> out(64, 0.0f);
    EXPECT_EQ(voice.AddTo(out.data(), 64, 1), 64);
    // Every sample is 0.9, so interpolating anywhere inside the loop gives 0.9 whatever the
    // position; a fade to silence at the seam would not.
    for (float s : out) ASSERT_NEAR(s, 0.9f, 1e-6f);
    EXPECT_GE(voice.Position, 0.0);
    // The range is half open, because position 4 is position 0 of the next round. A NaN position
    // would fail both comparisons.
    EXPECT_LT(voice.Position, 4.0);
}

INSTANTIATE_TEST_SUITE_P(Positions, SampleVoiceWrapTest,
                         ::testing::Values(WrapCase{"BeforeTheStart", -9.25, 1.0}, WrapCase{"FarAhead", 1e12, 0.75},
                                           WrapCase{"NaN", NaN, 1.0}, WrapCase{"HugeStep", 0.0, 1e9}),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
