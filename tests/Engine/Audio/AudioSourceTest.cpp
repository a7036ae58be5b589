// Voices of an audio source, timed on real time.
#include "Engine/Audio/AudioSource.h"

#include <gtest/gtest.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Plays clips of 0.5 s and 1 s through one source and checks which voices remain after frames are
// run. A source has a main voice, started by Play from its set clip, and one-shot voices that
// overlap it and each other. Stopping, disabling or destroying the clip silences them, while a
// change of clip ends just the main voice.
class AudioSourceTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        // The base goes first, since the lines below already need the application and its assets.
        AppFixture::SetUp();
        Source = App().CreateObject("speaker")->AddComponent<AudioSource>();
        Short = MakeAsset<AudioClip>("short", 0.5f);
        Long = MakeAsset<AudioClip>("long", 1.0f);
    }
    AudioSource* Source = nullptr;
    AudioClip* Short = nullptr;
    AudioClip* Long = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, OneShotVoicesOverlapAndEndByTheirClipLengthOnRealTime) {
    Time::SetScale(0.0f);  // game time stands still; voices still end
    Source->Volume = 0.5f;
    Source->PlayOneShot(Long, 0.5f);
    RunFrames(15, 1.0f / 30);  // 0.5 s
    Source->PlayOneShot(Short);
    EXPECT_EQ(Source->ActiveVoices().size(), 2u);
    // The source's volume times the shot's own: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(Source->ActiveVoices()[0].Volume, 0.25f);
    RunFrames(14, 1.0f / 30);  // just under 1 s: both voices still play
    EXPECT_EQ(Source->ActiveVoices().size(), 2u);
    // Now 31 frames, or 1.03 s, for the long voice and 16 frames, or 0.53 s, for the short one.
    // Two frames step past the ends instead of landing on them, where rounding could decide.
    RunFrames(2, 1.0f / 30);  // the long one has ended, the short one (started at 0.5 s) too
    EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioSourceTest, MainVoicePlaysItsClipOnceOrForGoodWhenLooping) {
    Source->SetClip(Short);
    Source->Play();
    EXPECT_TRUE(Source->IsPlaying());
    RunSeconds(0.6f);
    EXPECT_FALSE(Source->IsPlaying());

    Source->Loop = true;
    Source->Play();
    // Six times the clip's length, so a voice that did not loop would be long gone.
    RunSeconds(3.0f);
    EXPECT_TRUE(Source->IsPlaying());
    ASSERT_EQ(Source->ActiveVoices().size(), 1u);
    EXPECT_FALSE(Source->ActiveVoices()[0].OneShot);
}

TEST_F(AudioSourceTest, StopEndsEveryVoice) {
    Source->SetClip(Long);
    Source->Loop = true;
    Source->Play();
    Source->PlayOneShot(Short);
    Source->PlayOneShot(Long);
    EXPECT_EQ(Source->ActiveVoices().size(), 3u);
    Source->Stop();
    EXPECT_FALSE(Source->IsPlaying());
    EXPECT_TRUE(Source->ActiveVoices().empty());
}

TEST_F(AudioSourceTest, ADestroyedClipReadsAsAbsentAndFallsSilent) {
    Source->SetClip(Long);
    Source->Play();
    Source->PlayOneShot(Long);
    App().Assets().Destroy(Long);
    // No frame runs after Destroy, so the loss has to show at once. Long dangles from here on.
    EXPECT_EQ(Source->Clip(), nullptr);
    EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioSourceTest, GivingAnotherClipEndsTheMainVoiceOnly) {
    Source->SetClip(Long);
    Source->Play();
    Source->PlayOneShot(Long);
    Source->SetClip(Short);
    ASSERT_EQ(Source->ActiveVoices().size(), 1u);
    EXPECT_TRUE(Source->ActiveVoices()[0].OneShot);
}

TEST_F(AudioSourceTest, BadRequestsAreRefusedWithALog) {
    Source->PlayOneShot(nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "PlayOneShot was called without an audio clip"));
    Source->Play();  // no clip: nothing
    EXPECT_FALSE(Source->IsPlaying());

    Source->SetEnabled(false);
    Source->PlayOneShot(Long);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Cannot play a disabled audio source"));
    EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingASourceStopsIt) {
    Source->PlayOneShot(Long);
    Source->Object().SetActive(false);
    // Active again before the check, so silence means the voice was ended and not merely paused.
    Source->Object().SetActive(true);
    EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(AudioSourceTest, ClipLengthIsNeverNegative) {
    EXPECT_FLOAT_EQ(MakeAsset<AudioClip>("bad", -2.0f)->Length(), 0.0f);
    AudioClip* empty = MakeAsset<AudioClip>("empty");
    Source->PlayOneShot(empty);
    EXPECT_FALSE(Source->IsPlaying());
}
