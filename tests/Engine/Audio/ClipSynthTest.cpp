// The synth's buffers: their lengths, envelopes, pitch, loop seams, seeds,
// mixing, and the refusal of settings that are not usable numbers.
#include "Engine/Audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Support/LogCapture.h"

using Engine::ClipSynth;
using Engine::LogLevel;
using Wave = ClipSynth::Wave;

namespace {

// Makes buffers with the synth and measures them through a few helpers: peaks in a time window,
// sign changes for pitch, and the largest step between neighbours for loop seams. Most checks are
// parameterized, with a table of cases feeding one test body. Usable settings must give the exact
// sample count, stay within -1 to 1 and log no error. Unusable ones must give an empty buffer and
// a single matching error. Expected values are worked out from the settings, so a change to the
// synth's defaults can break tests that leave those settings out.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
// The rate the helpers assume. Buffers made without a SampleRate are measured with it, so it has
// to equal the synth's default.
constexpr int RATE = 48000;

using Buffer = std::vector<float>;

// Turns seconds into a sample index. It rounds because a float product may land just under the
// whole number, and truncating would then lose a sample: 0.37 s at 48000 is 17760. Times must not
// be negative, as the result is unsigned.
std::size_t At(float seconds, int rate = RATE) { return static_cast<std::size_t>(std::lround(seconds * rate)); }

// The loudest sample from `from` to `to` seconds.
float PeakIn(const Buffer& b, float from, float to, int rate = RATE) {
    float peak = 0.0f;
    // The window excludes its end and is cut to the buffer, so `to` may be the full length or
    // beyond. An empty window gives a peak of 0.
    const std::size_t end = std::min(b.size(), At(to, rate));
    for (std::size_t i = At(from, rate); i < end; ++i) peak = std::max(peak, std::abs(b[i]));
    return peak;
}

// Sign changes from `from` to `to` seconds: twice the frequency times the time for a plain tone.
int CrossingsIn(const Buffer& b, float from, float to, int rate = RATE) {
    int crossings = 0;
    // Starts one past the window's first sample, because each pass looks back at the sample
    // before.
    for (std::size_t i = At(from, rate) + 1; i < std::min(b.size(), At(to, rate)); ++i) {
        // Zero counts as positive, so a sample of exactly zero does not add a second crossing:
        // -0.1, 0, 0.1 counts once, and so does 0.1, 0, -0.1.
        if ((b[i - 1] < 0.0f) != (b[i] < 0.0f)) ++crossings;
    }
    return crossings;
}

// The largest jump between neighbouring samples, used as the yardstick for a loop's seam. Buffers
// of fewer than two samples give 0.
float LargestStep(const Buffer& b) {
    float step = 0.0f;
    for (std::size_t i = 1; i < b.size(); ++i) step = std::max(step, std::abs(b[i] - b[i - 1]));
    return step;
}

struct MadeCase {
    std::string Name;
    // A function rather than a finished buffer, so the synth runs inside the test body, where the
    // log capture is already listening.
    std::function<Buffer()> Make;
    std::size_t Count = 0;
};
// GoogleTest finds this by argument type and prints the case's name on failure. It must stay in
// the same namespace as the type.
void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.Name; }

class ClipSynthLengthTest : public ::testing::TestWithParam<MadeCase> {};

TEST_P(ClipSynthLengthTest, HasItsLengthInSamplesWithinRangeAndNoError) {
    TestSupport::LogCapture logs;
    const Buffer b = GetParam().Make();
    EXPECT_EQ(b.size(), GetParam().Count);
    // Holds trivially for the cases that expect no samples; there the count above does the
    // checking.
    EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](float s) { return std::isfinite(s) && s >= -1.0f && s <= 1.0f; }));
    EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, ClipSynthLengthTest,
    ::testing::Values(
        MadeCase{"ToneOfATenth", [] { return ClipSynth::Tone({.Length = 0.1f}); }, 4800},
        MadeCase{"LoudSlidingSquareAt22050",
                 [] {
                     // A volume of 3 would leave the range if nothing limited it. The slide ends
                     // at 9000 Hz, still under half the rate, 11025 Hz. Designated initializers
                     // have to follow the order in which the fields are declared.
                     return ClipSynth::Tone({.Frequency = 300, .SlideTo = 9000, .Length = 0.5f, .Volume = 3.0f,
                                             .Shape = Wave::Square, .SampleRate = 22050});
                 },
                 11025},
        MadeCase{"NoiseOfAQuarter", [] { return ClipSynth::Noise({.Length = 0.25f}); }, 12000},
        MadeCase{"HumOfTwoSeconds", [] { return ClipSynth::Hum({.Length = 2.0f}); }, 96000},
        MadeCase{"SilenceAt8000", [] { return ClipSynth::Silence(0.75f, 8000); }, 6000},
        MadeCase{"SilenceOfNothing", [] { return ClipSynth::Silence(0.0f); }, 0},
        MadeCase{"MixEndsWithItsLastLayer",
                 [] {
                     // The second layer starts at 0.5 s and lasts 0.2 s, so the mix ends at 0.7 s,
                     // which is 33600 samples. The first layer is over at 0.3 s and does not
                     // decide the length.
                     return ClipSynth::Mix({{ClipSynth::Silence(0.3f)}, {ClipSynth::Tone({.Length = 0.2f}), 0.5f}});
                 },
                 33600},
        MadeCase{"MixOfNothing", [] { return ClipSynth::Mix({}); }, 0},
        MadeCase{"ConcatAddsUp",
                 [] { return ClipSynth::Concat({ClipSynth::Silence(0.1f), ClipSynth::Noise({.Length = 0.2f})}); },
                 14400}),
    [](const auto& info) { return info.param.Name; });

// Envelopes: a sound with an Attack starts from silence, one with a Decay ends
// in it; without them that end is at full level.
struct EnvelopeCase {
    std::string Name;
    // Picks the generator: noise when true, a tone otherwise.
    bool Noise = false;
    float Attack = 0.0f;
    float Decay = 0.0f;
};
void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.Name; }

class ClipSynthEnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(ClipSynthEnvelopeTest, RisesFromAndFallsToSilenceWhereItShould) {
    const EnvelopeCase& c = GetParam();
    // EDGE is 144 samples, a little more than one 440 Hz cycle of about 109 samples, so a tone at
    // full level is sure to reach its peak inside it.
    constexpr float LENGTH = 0.5f, VOLUME = 0.5f, EDGE = 0.003f;
    const Buffer b = c.Noise ? ClipSynth::Noise({.Length = LENGTH, .Seed = 9, .LowPass = 0.0f, .Attack = c.Attack,
                                                 .Decay = c.Decay, .Volume = VOLUME})
                             : ClipSynth::Tone({.Frequency = 440.0f, .Length = LENGTH, .Attack = c.Attack,
                                                .Decay = c.Decay, .Volume = VOLUME});
    // Must stop the test on failure, since front() and back() on an empty buffer are undefined.
    ASSERT_EQ(b.size(), At(LENGTH));
    if (c.Attack > 0.0f) {
        EXPECT_EQ(b.front(), 0.0f);
        // After a tenth of the attack a straight rise has reached a tenth of the volume. With an
        // attack of 0.05 s, the first 5 ms may peak at 0.05 plus a small margin.
        EXPECT_LE(PeakIn(b, 0.0f, c.Attack / 10), VOLUME * 0.1f + 1e-4f);
    } else {
        // Asks for just 0.3 of the volume, because noise need not come near its peak within so
        // short a window.
        EXPECT_GE(PeakIn(b, 0.0f, EDGE), VOLUME * 0.3f);
    }
    if (c.Decay > 0.0f) {
        EXPECT_EQ(b.back(), 0.0f);
        // The bound is tighter than for the attack: 1% of the volume over the last tenth of the
        // decay. A straight fall would still be at 10% there, so the decay has to curve; a squared
        // one gives 0.1 x 0.1 = 0.01.
        EXPECT_LE(PeakIn(b, LENGTH - c.Decay / 10, LENGTH), VOLUME * 0.01f + 1e-4f);
    } else {
        EXPECT_GE(PeakIn(b, LENGTH - EDGE, LENGTH), VOLUME * 0.3f);
    }
    // Between the two ramps the peak must be within 2% of the volume, for noise as well as for
    // tones. For a rise of 0.05 s and a fall of 0.1 s this window runs from 0.05 s to 0.4 s.
    EXPECT_NEAR(PeakIn(b, c.Attack, LENGTH - c.Decay), VOLUME, VOLUME * 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, ClipSynthEnvelopeTest,
                         ::testing::Values(EnvelopeCase{"ToneRisingAndFalling", false, 0.05f, 0.1f},
                                           EnvelopeCase{"ToneWithoutEnvelope", false, 0.0f, 0.0f},
                                           EnvelopeCase{"ToneRisingOnly", false, 0.02f, 0.0f},
                                           EnvelopeCase{"ToneFallingOnly", false, 0.0f, 0.2f},
                                           EnvelopeCase{"NoiseRisingAndFalling", true, 0.05f, 0.1f},
                                           EnvelopeCase{"NoiseWithoutEnvelope", true, 0.0f, 0.0f}),
                         [](const auto& info) { return info.param.Name; });

TEST(ClipSynthTest, AnEnvelopeLongerThanTheSoundIsShortenedInProportion) {
    // Attack and decay of a second each over 0.2 s: up for 0.1 s, down for 0.1 s.
    const Buffer b = ClipSynth::Tone({.Frequency = 440.0f, .Length = 0.2f, .Attack = 1.0f, .Decay = 1.0f});
    EXPECT_EQ(b.front(), 0.0f);
    EXPECT_EQ(b.back(), 0.0f);
    // No volume is given, so 0.5 is the default level, reached where the two shortened ramps meet.
    EXPECT_NEAR(PeakIn(b, 0.09f, 0.11f), 0.5f, 0.03f);
    // 0.02 s is a fifth of the shortened rise, so the level is about 0.2 x 0.5 = 0.1. An attack
    // cut off without being rescaled would fail one of these checks.
    EXPECT_LT(PeakIn(b, 0.0f, 0.02f), 0.11f);
}

struct PitchCase {
    std::string Name;
    Wave Shape = Wave::Sine;
    float Frequency = 440.0f;
    int SampleRate = RATE;
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.Name; }

class ClipSynthPitchTest : public ::testing::TestWithParam<PitchCase> {};

// Counts sign changes over one second, so 440 Hz should give 880. The tolerance of two allows for
// a crossing gained or lost at either end, where the phase decides.
TEST_P(ClipSynthPitchTest, ToneCrossesZeroTwicePerCycle) {
    const PitchCase& c = GetParam();
    const Buffer b = ClipSynth::Tone({.Frequency = c.Frequency, .Length = 1.0f, .Attack = 0.0f, .Decay = 0.0f,
                                      .Shape = c.Shape, .SampleRate = c.SampleRate});
    EXPECT_NEAR(CrossingsIn(b, 0.0f, 1.0f, c.SampleRate), 2.0f * c.Frequency, 2.0f);
}

// 1010 Hz at 8000 is about 7.92 samples per cycle, so that case covers cycles that do not fit a
// whole number of samples, as well as a rate other than the default.
INSTANTIATE_TEST_SUITE_P(Tones, ClipSynthPitchTest,
                         ::testing::Values(PitchCase{"LowSine", Wave::Sine, 110.0f},
                                           PitchCase{"Triangle", Wave::Triangle, 440.0f},
                                           PitchCase{"HighSquare", Wave::Square, 3000.0f},
                                           PitchCase{"SineAt8000", Wave::Sine, 1010.0f, 8000}),
                         [](const auto& info) { return info.param.Name; });

// The total tells an even glide in pitch from one that is even in hertz: the first gives about 866
// crossings, while a straight line from 200 to 800 Hz averages 500 Hz and would give 1000.
TEST(ClipSynthTest, PitchSlideGlidesEvenlyInPitchFromStartToEnd) {
    const Buffer b = ClipSynth::Tone({.Frequency = 200.0f, .SlideTo = 800.0f, .Length = 1.0f, .Attack = 0.0f,
                                      .Decay = 0.0f});
    // 200 Hz x 4^t: over the whole second 2 x 200 x 3 / ln 4 crossings, ~433 cycles.
    EXPECT_NEAR(CrossingsIn(b, 0.0f, 1.0f), 2.0 * 200.0 * 3.0 / std::log(4.0), 3.0);
    // The first and the last 50 ms, about 207 Hz and 773 Hz.
    EXPECT_NEAR(CrossingsIn(b, 0.0f, 0.05f), 2 * 0.05 * 207.0, 2.0);
    // The end windows catch a slide that has the right total but runs the wrong way: about 21
    // crossings are expected in the first window and 77 in this one.
    EXPECT_NEAR(CrossingsIn(b, 0.95f, 1.0f), 2 * 0.05 * 773.0, 2.0);
}

struct HumCase {
    std::string Name;
    float Frequency = 60.0f;
    float Length = 1.0f;
    // Together with Length this decides whether the wobble completes whole turns within the
    // buffer; 0 leaves it out of the seam question.
    float WobbleRate = 8.0f;
    int SampleRate = RATE;
};
void PrintTo(const HumCase& c, std::ostream* os) { *os << c.Name; }

class ClipSynthHumTest : public ::testing::TestWithParam<HumCase> {};

TEST_P(ClipSynthHumTest, LoopsWithoutASeam) {
    const HumCase& c = GetParam();
    const Buffer b = ClipSynth::Hum(
        {.Frequency = c.Frequency, .Length = c.Length, .WobbleRate = c.WobbleRate, .SampleRate = c.SampleRate});
    ASSERT_EQ(b.size(), At(c.Length, c.SampleRate));
    // Rules out a silent or nearly silent buffer, which would pass the seam check below without
    // proving anything.
    EXPECT_GE(PeakIn(b, 0.0f, c.Length, c.SampleRate), 0.15f);
    // Going round from the last sample to the first is a step like any other.
    const float seam = std::abs(b.front() - b.back());
    // The factor leaves room for rounding when the seam is itself as large as the largest step.
    EXPECT_LE(seam, LargestStep(b) * 1.001f);
}

// Apart from the first, the frequencies do not fit their lengths: 55.3 Hz over 0.37 s is about
// 20.5 cycles, and 3 Hz over 0.1 s is 0.3 of one. Played as given, these would jump at the loop
// point, so they test that the hum is fitted to its buffer.
INSTANTIATE_TEST_SUITE_P(Hums, ClipSynthHumTest,
                         ::testing::Values(HumCase{"WholeCycles", 60.0f, 1.0f},
                                           HumCase{"UnevenFrequencyAndLength", 55.3f, 0.37f, 7.7f},
                                           HumCase{"HighAt22050", 997.0f, 0.2f, 3.0f, 22050},
                                           HumCase{"ShorterThanOneCycle", 3.0f, 0.1f, 0.0f}),
                         [](const auto& info) { return info.param.Name; });

// The numbers are chosen to fit both lengths: 0.5 s holds 30 cycles and 3 wobbles, 1 s holds 60
// and 6. With values that did not fit, the two hums could be adjusted differently and would no
// longer match.
TEST(ClipSynthTest, AHumTwiceAsLongIsTheLoopTwiceOver) {
    const Buffer once = ClipSynth::Hum({.Frequency = 60.0f, .Length = 0.5f, .WobbleRate = 6.0f});
    const Buffer twice = ClipSynth::Hum({.Frequency = 60.0f, .Length = 1.0f, .WobbleRate = 6.0f});
    ASSERT_EQ(twice.size(), 2 * once.size());
    // The stride of 97 shares no factor with the 800 samples of a cycle, so the 495 points checked
    // fall on different phases instead of the same few. The assertion stops at the first mismatch.
    for (std::size_t i = 0; i < twice.size(); i += 97) ASSERT_NEAR(twice[i], once[i % once.size()], 1e-5f) << i;
}

TEST(ClipSynthTest, NoiseOfTheSameSeedIsTheSameAndOfAnotherSeedIsNot) {
    const auto noise = [](std::uint32_t seed) {
        return ClipSynth::Noise({.Length = 0.2f, .Seed = seed, .LowPass = 2000.0f, .HighPass = 100.0f});
    };
    EXPECT_EQ(noise(3), noise(3));
    const Buffer a = noise(3), b = noise(4);
    // The loop below indexes both buffers by the size of the first, so the sizes must agree.
    ASSERT_EQ(a.size(), b.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    // 0.2 s is 9600 samples, and more than 8640 of them must differ. Not all are required to,
    // since two seeds may agree on a sample by chance.
    EXPECT_GT(differ, a.size() * 9 / 10);
}

TEST(ClipSynthTest, NoiseFiltersTakeTheTopOrTheBottomOff) {
    // How far the signal moves from one sample to the next against how loud it
    // is: high for bright noise, low for dull noise.
    const auto roughness = [](float lowPass, float highPass) {
        const Buffer b = ClipSynth::Noise(
            {.Length = 1.0f, .Seed = 2, .LowPass = lowPass, .HighPass = highPass, .Attack = 0.0f, .Decay = 0.0f});
        double moved = 0.0, level = 0.0;
        for (std::size_t i = 1; i < b.size(); ++i) {
            moved += std::abs(b[i] - b[i - 1]);
            level += std::abs(b[i]);
        }
        // Dividing by the level makes the measure independent of loudness, so a filter that merely
        // makes the noise quieter does not change it. A silent buffer gives 0/0, which is NaN and
        // fails the comparisons below.
        return moved / level;
    };
    // Both filters at 0 give the baseline that the filtered noises are compared with, using the
    // same seed.
    const double open = roughness(0.0f, 0.0f);
    EXPECT_LT(roughness(500.0f, 0.0f), open / 3);
    EXPECT_GT(roughness(0.0f, 8000.0f), open * 1.2);
}

TEST(ClipSynthTest, MixAddsLayersFromTheirStartAndClampsTheSum) {
    const Buffer six(10, 0.6f);
    const int rate = 8000;  // 1 ms is 8 samples
    // A layer is its samples, its start in seconds and its gain. The second starts at sample 8
    // with 0.6 x 0.5 = 0.3, the third at sample 16 with 0.6 x -3 = -1.8; a negative gain is
    // accepted and flips the sign.
    const Buffer mixed = ClipSynth::Mix({{six}, {six, 0.001f, 0.5f}, {Buffer(2, 0.6f), 0.002f, -3.0f}}, rate);
    // The second layer ends last, at 8 + 10 = 18 samples. Samples 8 and 9 hold both of the first
    // two layers, 0.6 + 0.3 = 0.9, which needs no clamping.
    Buffer expected(18, 0.0f);
    for (std::size_t i = 0; i < 10; ++i) expected[i] += 0.6f;
    for (std::size_t i = 8; i < 18; ++i) expected[i] += 0.3f;
    expected[16] = expected[17] = -1.0f;  // 0.3 - 1.8, clamped
    ASSERT_EQ(mixed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(mixed[i], expected[i], 1e-6f) << i;
}

TEST(ClipSynthTest, ConcatKeepsThePartsInOrder) {
    // The empty part in the middle adds nothing and is not an error.
    EXPECT_EQ(ClipSynth::Concat({{0.1f, 0.2f}, {}, {0.3f}}), (Buffer{0.1f, 0.2f, 0.3f}));
}

struct BadCase {
    std::string Name;
    std::function<Buffer()> Make;
    // The complete text of the expected message, compared for equality and not searched for as a
    // fragment.
    std::string Error;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.Name; }

class ClipSynthBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ClipSynthBadInputTest, GivesAnEmptyBufferAndLogsWhy) {
    // Has to exist before Make runs, or the error would not be captured.
    TestSupport::LogCapture logs;
    EXPECT_TRUE(GetParam().Make().empty());
    // Comparing with a list of one also fails if the same fault is logged twice or a second error
    // follows it.
    EXPECT_EQ(logs.Texts(LogLevel::Error), std::vector<std::string>{GetParam().Error});
}

// Builds a row from a plain lambda and a C string, so the table below needs no conversions of its
// own. The arguments are taken by value and moved into the case.
BadCase Bad(std::string name, std::function<Buffer()> make, const char* error) {
    return {std::move(name), std::move(make), error};
}

// The tone, noise and hum rows change a single setting and leave the rest at their defaults, so
// the logged error can be traced to that setting. Some rows sit right on a limit: 24000 Hz is
// exactly half the default rate and is already refused, and a tone of zero length is an error
// although a silence of zero length is a valid empty buffer. A mix without layers is valid too, so
// its row fails for the rate alone.
INSTANTIATE_TEST_SUITE_P(
    Settings, ClipSynthBadInputTest,
    ::testing::Values(
        Bad("ToneOfNaNLength", [] { return ClipSynth::Tone({.Length = NaN}); }, ClipSynth::BAD_LENGTH_ERROR),
        Bad("ToneOfNegativeLength", [] { return ClipSynth::Tone({.Length = -0.5f}); }, ClipSynth::BAD_LENGTH_ERROR),
        Bad("ToneOfEndlessLength", [] { return ClipSynth::Tone({.Length = INF}); }, ClipSynth::BAD_LENGTH_ERROR),
        Bad("ToneOfZeroLength", [] { return ClipSynth::Tone({.Length = 0.0f}); }, ClipSynth::BAD_LENGTH_ERROR),
        Bad("ToneLongerThanAMinute", [] { return ClipSynth::Tone({.Length = 61.0f}); }, ClipSynth::BAD_LENGTH_ERROR),
        Bad("NoiseOfNaNLength", [] { return ClipSynth::Noise({.Length = NaN}); }, ClipSynth::BAD_LENGTH_ERROR),
        Bad("HumOfNegativeLength", [] { return ClipSynth::Hum({.Length = -1.0f}); }, ClipSynth::BAD_LENGTH_ERROR),
        Bad("SilenceOfNegativeLength", [] { return ClipSynth::Silence(-1.0f); }, ClipSynth::BAD_LENGTH_ERROR),
        Bad("ToneOfNaNFrequency", [] { return ClipSynth::Tone({.Frequency = NaN}); }, ClipSynth::BAD_FREQUENCY_ERROR),
        Bad("ToneOfNegativeFrequency", [] { return ClipSynth::Tone({.Frequency = -440.0f}); },
            ClipSynth::BAD_FREQUENCY_ERROR),
        Bad("ToneOfZeroFrequency", [] { return ClipSynth::Tone({.Frequency = 0.0f}); }, ClipSynth::BAD_FREQUENCY_ERROR),
        Bad("ToneAboveHalfTheRate", [] { return ClipSynth::Tone({.Frequency = 24000.0f}); },
            ClipSynth::BAD_FREQUENCY_ERROR),
        Bad("ToneSlidingToANegativeFrequency", [] { return ClipSynth::Tone({.SlideTo = -1.0f}); },
            ClipSynth::BAD_FREQUENCY_ERROR),
        Bad("ToneSlidingToNaN", [] { return ClipSynth::Tone({.SlideTo = NaN}); }, ClipSynth::BAD_FREQUENCY_ERROR),
        Bad("HumOfNaNFrequency", [] { return ClipSynth::Hum({.Frequency = NaN}); }, ClipSynth::BAD_FREQUENCY_ERROR),
        Bad("ToneAtRateZero", [] { return ClipSynth::Tone({.SampleRate = 0}); }, ClipSynth::BAD_RATE_ERROR),
        Bad("NoiseAtAHugeRate", [] { return ClipSynth::Noise({.SampleRate = 1 << 30}); }, ClipSynth::BAD_RATE_ERROR),
        Bad("MixAtANegativeRate", [] { return ClipSynth::Mix({}, -48000); }, ClipSynth::BAD_RATE_ERROR),
        Bad("ToneOfNaNAttack", [] { return ClipSynth::Tone({.Attack = NaN}); }, ClipSynth::BAD_SETTING_ERROR),
        Bad("ToneOfNegativeVolume", [] { return ClipSynth::Tone({.Volume = -0.5f}); }, ClipSynth::BAD_SETTING_ERROR),
        Bad("NoiseOfNegativeDecay", [] { return ClipSynth::Noise({.Decay = -0.1f}); }, ClipSynth::BAD_SETTING_ERROR),
        Bad("NoiseOfNaNLowPass", [] { return ClipSynth::Noise({.LowPass = NaN}); }, ClipSynth::BAD_SETTING_ERROR),
        Bad("HumWobblingBeyondItsLevel", [] { return ClipSynth::Hum({.Wobble = 1.5f}); },
            ClipSynth::BAD_SETTING_ERROR),
        Bad("HumWithoutHarmonics", [] { return ClipSynth::Hum({.Harmonics = {}}); }, ClipSynth::BAD_HARMONICS_ERROR),
        Bad("HumOfSilentHarmonics", [] { return ClipSynth::Hum({.Harmonics = {0.0f, 0.0f}}); },
            ClipSynth::BAD_HARMONICS_ERROR),
        Bad("HumOfANaNHarmonic", [] { return ClipSynth::Hum({.Harmonics = {1.0f, NaN}}); },
            ClipSynth::BAD_HARMONICS_ERROR),
        Bad("MixWithANegativeStart", [] { return ClipSynth::Mix({{Buffer(4, 0.1f), -0.1f}}); },
            ClipSynth::BAD_LAYER_ERROR),
        Bad("MixWithANaNGain", [] { return ClipSynth::Mix({{Buffer(4, 0.1f), 0.0f, NaN}}); },
            ClipSynth::BAD_LAYER_ERROR)),
    [](const auto& info) { return info.param.Name; });

}  // namespace
