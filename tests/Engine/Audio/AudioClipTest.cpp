// A clip's own samples and its length.
#include "Engine/Audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/AssetRegistry.h"
#include "Support/LogCapture.h"

using Engine::AudioClip;
using Engine::LogLevel;

namespace {

// Checks how a clip gets its length, either from a number of seconds or from its sample count
// divided by its rate, and how it treats the samples it is given. The two forms replace each
// other: a set length drops the samples, and new samples bring their own length. Samples sit in a
// shared buffer, so some tests compare pointers rather than contents to see whether a copy was
// made.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

struct LengthCase {
    // Also serves as the test's name suffix, so it must be unique and made of letters and digits.
    std::string Name;
    float Given;
    float Length;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.Name; }

class AudioClipLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(AudioClipLengthTest, ALengthOnlyClipReadsItsLength) {
    const AudioClip clip(GetParam().Given);
    EXPECT_FALSE(clip.HasSamples());
    EXPECT_TRUE(clip.Samples().empty());
    EXPECT_FLOAT_EQ(clip.Length(), GetParam().Length);
}

INSTANTIATE_TEST_SUITE_P(Lengths, AudioClipLengthTest,
                         ::testing::Values(LengthCase{"HalfASecond", 0.5f, 0.5f}, LengthCase{"Negative", -1.0f, 0.0f},
                                           LengthCase{"NaN", NaN, 0.0f}, LengthCase{"Endless", INF, 0.0f}),
                         [](const auto& info) { return info.param.Name; });

TEST(AudioClipTest, AClipWithSamplesLastsAsLongAsThemAtItsRate) {
    // 24000 samples lasting 0.5 s pin the default rate to 48000; at 8000 the same count lasts 3 s.
    const AudioClip fast(std::vector<float>(24000, 0.1f));
    EXPECT_EQ(fast.SampleRate(), AudioClip::DEFAULT_SAMPLE_RATE);
    EXPECT_FLOAT_EQ(fast.Length(), 0.5f);
    const AudioClip slow(std::vector<float>(24000, 0.1f), 8000);
    EXPECT_EQ(slow.SampleRate(), 8000);
    EXPECT_FLOAT_EQ(slow.Length(), 3.0f);
    EXPECT_TRUE(slow.HasSamples());
}

TEST(AudioClipTest, SamplesAreKeptInRangeAndNonNumbersSilenced) {
    // 1.5 is clamped to 1, but infinity becomes 0 like NaN instead of being clamped.
    const AudioClip clip(std::vector<float>{0.5f, 1.5f, -2.0f, NaN, INF, -0.25f});
    EXPECT_EQ(clip.Samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 0.0f, 0.0f, -0.25f}));
}

TEST(AudioClipTest, ClipsShareSamplesInRangeAndCorrectACopyOfOthers) {
    const auto clean = std::make_shared<const std::vector<float>>(std::vector<float>{0.5f, -1.0f, 1.0f});
    const AudioClip a(clean), b(clean);
    // Comparing shared pointers compares addresses, so this proves that no copy was made.
    EXPECT_EQ(a.SharedSamples(), clean);
    EXPECT_EQ(b.SharedSamples(), clean);
    const auto loud = std::make_shared<const std::vector<float>>(std::vector<float>{2.0f, NaN});
    const AudioClip c(loud);
    EXPECT_EQ(c.Samples(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ((*loud)[0], 2.0f);  // the shared buffer is left alone
    EXPECT_TRUE(std::isnan((*loud)[1]));
    const AudioClip none(std::shared_ptr<const std::vector<float>>{});
    EXPECT_FALSE(none.HasSamples());
    EXPECT_EQ(none.Length(), 0.0f);
}

TEST(AudioClipTest, SettingALengthDropsTheSamples) {
    AudioClip clip(std::vector<float>(4800, 0.2f));
    clip.SetLength(2.0f);
    EXPECT_FALSE(clip.HasSamples());
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f);
    clip.SetSamples(std::vector<float>(9600, 0.2f));
    EXPECT_FLOAT_EQ(clip.Length(), 0.2f);
}

TEST(AudioClipTest, ARateOutOfRangeIsRefusedAndLeavesTheClipSilent) {
    for (int rate : {0, -48000, 7999, 192001}) {
        TestSupport::LogCapture logs;
        // Starts with a length of one second, so the zero below shows that a refused rate also
        // clears the old length.
        AudioClip clip(1.0f);
        clip.SetSamples(std::vector<float>(100, 0.5f), rate);
        EXPECT_FALSE(clip.HasSamples()) << rate;
        EXPECT_EQ(clip.Length(), 0.0f) << rate;
        EXPECT_EQ(logs.Texts(LogLevel::Error), std::vector<std::string>{AudioClip::BAD_RATE_ERROR}) << rate;
    }
}

TEST(AudioClipTest, SharedSamplesOutliveTheClip) {
    Engine::AssetRegistry assets;
    AudioClip* clip = assets.Create<AudioClip>("hum", std::vector<float>{0.1f, 0.2f, 0.3f});
    // Taken before Destroy, as the clip pointer must not be used afterwards; this reference keeps
    // the buffer alive.
    const auto samples = clip->SharedSamples();
    assets.Destroy(clip);
    ASSERT_TRUE(samples);
    EXPECT_EQ(*samples, (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

}  // namespace
