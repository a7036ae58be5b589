// Per-sound variety on top of the pooled player.
#include "Vostrel/Scripts/Audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"

using namespace Vostrel::Scripts::Audio;
using Engine::AudioClip;
using Engine::AudioSource;

namespace {

// Sets up one player with a single 0.1 s clip and no manager. The first play creates the pool,
// which is also how a test can tell that nothing was played.
class AudioPlayerTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Clip = MakeAsset<AudioClip>("merge", 0.1f);
        Player = App().CreateObject("part")->AddComponent<AudioPlayer>();
        Player->Clips = {Clip};
        RunFrames(1);  // first frame: the original pitch is taken
    }
    // The pitch of the voice the last play started.
    float LastPitch() {
        float pitch = -1;
        // Starts below any real start time, so the first voice found is taken. The pitch stays -1
        // when no voice is active, which matches no expected value.
        double latest = -1;
        for (const auto& h : AudioManager::Instance()->Sources()) {
            for (const AudioSource::Voice& v : h->ActiveVoices()) {
                // Equal start times go to the voice visited last. With plays in the same frame on
                // sources 0 and 1, that is source 1, the later play.
                if (v.StartTime >= latest) {
                    latest = v.StartTime;
                    pitch = v.Pitch;
                }
            }
        }
        return pitch;
    }
    AudioClip* Clip = nullptr;
    AudioPlayer* Player = nullptr;
};

}  // namespace

TEST_F(AudioPlayerTest, RisingPitchCapsAndFallsBackAfterThePause) {
    Player->IncreasingPitch = true;
    Player->PitchIncreasePerPlay = 0.1f;
    Player->MaxPitch = 1.25f;
    Player->PitchResetCooldown = 0.5f;  // 0.2 s between plays keeps it from falling back
    // Starting from 1.0, the plays give 1.1 and 1.2; the third would reach 1.3 and is held at
    // 1.25, where the fourth stays.
    const float expected[] = {1.1f, 1.2f, 1.25f, 1.25f};
    for (float pitch : expected) {
        Player->Play();
        EXPECT_FLOAT_EQ(LastPitch(), pitch);
        RunSeconds(0.2f);
    }
    // The loop already waited 0.2 s after the last play, so 0.7 s have passed, more than the 0.5 s
    // cooldown. The pitch is back at 1.0 and the next play raises it to 1.1.
    RunSeconds(0.5f);
    Player->Play();
    EXPECT_FLOAT_EQ(LastPitch(), 1.1f);
}

TEST_F(AudioPlayerTest, TheCooldownRunsOnGameTime) {
    Player->IncreasingPitch = true;
    Player->PitchIncreasePerPlay = 0.1f;
    Player->MaxPitch = 2.0f;
    Player->PitchResetCooldown = 0.5f;
    Engine::Time::SetScale(0.1f);
    Player->Play();
    RunSeconds(4.5f);  // 0.45 s of game time
    EXPECT_FLOAT_EQ(Player->Pitch, 1.1f);
    // Adds 0.06 s of game time, 0.51 s in total, which just passes the cooldown. On unscaled time
    // the pitch would have fallen back long before the first check.
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(Player->Pitch, 1.0f);
}

TEST_F(AudioPlayerTest, RandomPitchStaysInItsRangeAndIsTheBaseOfTheRise) {
    Player->RandomizePitch = true;
    Player->PitchMinMax = {0.8f, 1.2f};
    std::set<float> seen;
    for (int i = 0; i < 20; ++i) {
        Player->Play();
        EXPECT_GE(Player->Pitch, 0.8f);
        EXPECT_LE(Player->Pitch, 1.2f);
        EXPECT_FLOAT_EQ(LastPitch(), Player->Pitch);
        seen.insert(Player->Pitch);
        RunSeconds(0.2f);  // the voice ends (the clip lasts 0.1 s) before the next play
    }
    EXPECT_GT(seen.size(), 1u);
    Player->IncreasingPitch = true;
    // The rise is larger than the cap, so a base anywhere from 0.8 to 1.2 ends at exactly 3.0.
    // That makes the result certain although the base is random.
    Player->PitchIncreasePerPlay = 5.0f;
    Player->MaxPitch = 3.0f;
    Player->Play();
    EXPECT_FLOAT_EQ(Player->Pitch, 3.0f);
}

TEST_F(AudioPlayerTest, FixedPitchPlaysLeaveThePitchAlone) {
    Player->Volume = 0.4f;
    Player->Play(1.7f);
    EXPECT_FLOAT_EQ(LastPitch(), 1.7f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->Sources()[0]->Volume, 0.4f);
    // No time passes after the first play, so source 0 is still busy and this one uses source 1.
    // The volume argument replaces the player's 0.4 for this play.
    Player->Play(0.2f, 0.9f);
    EXPECT_FLOAT_EQ(LastPitch(), 0.9f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->Sources()[1]->Volume, 0.2f);
    EXPECT_FLOAT_EQ(Player->Pitch, 1.0f);
}

TEST_F(AudioPlayerTest, LoopAudioAsksForALoopingPlay) {
    Player->LoopAudio = true;
    Player->Play();
    EXPECT_TRUE(AudioManager::Instance()->Sources()[0]->Loop);
}

TEST_F(AudioPlayerTest, EachReadOfClipDrawsAnew) {
    AudioClip* second = MakeAsset<AudioClip>("other", 0.1f);
    Player->Clips = {Clip, second};
    std::set<AudioClip*> drawn;
    // If both clips are equally likely, twenty draws miss one of them about once in 500,000 runs.
    for (int i = 0; i < 20; ++i) drawn.insert(Player->Clip());
    EXPECT_EQ(drawn, (std::set<AudioClip*>{Clip, second}));
}

// The clip check comes before the pitch rise and before the manager is touched: the pitch is still
// 1.0 and no pool exists after three failed plays.
TEST_F(AudioPlayerTest, APlayerWithoutClipsLogsAndPlaysNothing) {
    Player->Clips.clear();
    Player->IncreasingPitch = true;
    Player->PitchIncreasePerPlay = 0.1f;
    Player->MaxPitch = 2.0f;
    Player->Play();
    Player->Play(1.0f);
    Player->Play(1.0f, 1.0f);
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"AudioPlayer has no clips", "AudioPlayer has no clips", "AudioPlayer has no clips"}));
    EXPECT_FLOAT_EQ(Player->Pitch, 1.0f);
    EXPECT_TRUE(App().FindAll<AudioManager>().empty());
}
