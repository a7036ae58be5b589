// The game's sounds: every clip made from the synth, the engine hum's loop,
// the count-down clip against the count-down as it runs, and the garage's
// merge sound.
#include "Scenes/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Scenes/GarageScene.h"
#include "Scripts/Utilities/RaceStartCountDownWriter.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace {

using Engine::AudioClip;
using Scenes::GameSounds;

// The largest absolute sample from `from` up to but not including `to`. `to` may lie past the end,
// and an empty range gives 0.
float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Seconds at which the clip comes out of a silence of at least 0.1 s.
std::vector<double> Onsets(const AudioClip& clip) {
    // Samples below this level count as silence.
    constexpr float QUIET = 0.01f;
    const std::vector<float>& s = clip.Samples();
    // A tenth of a second in samples: 4800 at a rate of 48000.
    const auto gap = static_cast<std::size_t>(clip.SampleRate() / 10);
    std::vector<double> onsets;
    // Starts as if a full gap had just passed, so a sound at the very beginning counts as an
    // onset.
    std::size_t quiet = gap;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A wave also dips below the limit each time it crosses zero. Those few samples are
        // counted, but the next loud one sets the count back to 0 long before it reaches the gap,
        // so a steady tone gives one onset.
        if (std::abs(s[i]) < QUIET) {
            ++quiet;
            continue;
        }
        if (quiet >= gap) onsets.push_back(static_cast<double>(i) / clip.SampleRate());
        quiet = 0;
    }
    return onsets;
}

// Sign changes a second from `from` over `seconds`: twice the pitch of a plain beep.
double CrossingRate(const AudioClip& clip, double from, double seconds) {
    const std::vector<float>& s = clip.Samples();
    // The loop starts one sample later, as each sample is compared with the one before it.
    const auto a = static_cast<std::size_t>(from * clip.SampleRate());
    const auto b = std::min(s.size(), static_cast<std::size_t>((from + seconds) * clip.SampleRate()));
    int crossings = 0;
    // Each comparison adds 0 or 1. A sample of exactly zero counts as positive, so touching zero
    // from above is no change of sign.
    for (std::size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    // A plain 440 Hz tone changes sign 132 times in 0.15 s, which gives 880. The division is by
    // the time asked for, so a clip that ends earlier gives a lower rate.
    return crossings / seconds;
}

// The cases are built before any test has an app, so a case names the member of GameSounds to look
// at instead of holding a clip.
struct ClipCase {
    std::string Name;
    AudioClip* GameSounds::*Field;
    bool Loops = false;
};
// GoogleTest finds this by its argument type and prints the name in place of the raw bytes of the
// case.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.Name; }

class GameSoundsClipTest : public TestSupport::AppFixture, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(GameSoundsClipTest, IsANamedClipOfItsOwnSamples) {
    const GameSounds sounds = Scenes::MakeGameSounds(App().Assets());
    // Picks the clip that the case's member pointer names out of the set just made.
    const AudioClip* clip = sounds.*GetParam().Field;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), GetParam().Name);
    ASSERT_TRUE(clip->HasSamples());
    EXPECT_EQ(clip->SampleRate(), 48000);
    EXPECT_GT(clip->Length(), 0.02f);
    EXPECT_LE(clip->Length(), 4.0f);
    const std::vector<float>& s = clip->Samples();
    EXPECT_GE(Peak(s, 0, s.size()), 0.1f);
    if (GetParam().Loops) {
        float step = 0.0f;
        // The largest step between neighbouring samples is the measure for the seam of a loop.
        // When the clip starts over, the last sample is followed by the first, and a jump bigger
        // than any inside the clip would be heard as a click. With a largest step of 0.05 the seam
        // may be 0.05005; the small extra is for rounding.
        for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.back() - s.front()), step * 1.001f);
    } else {
        // No click at either end.
        EXPECT_LE(std::abs(s.front()), 1e-6f);
        EXPECT_LE(std::abs(s.back()), 1e-6f);
    }
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

// The last argument names each test after its clip, so the names must be unique and free of
// spaces. The engine's clip is the one case that loops and so gets the seam check in place of the
// silent ends.
INSTANTIATE_TEST_SUITE_P(Clips, GameSoundsClipTest,
                         ::testing::Values(ClipCase{"MergeClip", &GameSounds::Merge},
                                           ClipCase{"BuyClip", &GameSounds::Buy},
                                           ClipCase{"ClickClip", &GameSounds::Click},
                                           ClipCase{"CountDownClip", &GameSounds::CountDown},
                                           ClipCase{"GoClip", &GameSounds::Go},
                                           ClipCase{"EngineClip", &GameSounds::Engine, true},
                                           ClipCase{"GateCrashClip", &GameSounds::GateCrash},
                                           ClipCase{"WallBurstClip", &GameSounds::WallBurst},
                                           ClipCase{"MoneyPickupClip", &GameSounds::MoneyPickup},
                                           ClipCase{"NosPickupClip", &GameSounds::NosPickup},
                                           ClipCase{"WinClip", &GameSounds::Win},
                                           ClipCase{"LoseClip", &GameSounds::Lose}),
                         [](const auto& info) { return info.param.Name; });

class GameSoundsTest : public TestSupport::AppFixture {};

TEST_F(GameSoundsTest, EverySoundIsAClipOfItsOwnAndASecondCallHandsBackTheSame) {
    const GameSounds first = Scenes::MakeGameSounds(App().Assets());
    // Counted between the two calls: an unchanged count shows that the second call added no
    // assets.
    const std::size_t assets = App().Assets().Count();
    const GameSounds second = Scenes::MakeGameSounds(App().Assets());
    EXPECT_EQ(App().Assets().Count(), assets);
    // Lists the fields by hand, so a new sound has to be added here to be covered.
    const auto all = [](const GameSounds& g) {
        return std::vector<AudioClip*>{g.Merge,  g.Buy,       g.Click,     g.CountDown,   g.Go,  g.Engine,
                                       g.GateCrash, g.WallBurst, g.MoneyPickup, g.NosPickup, g.Win, g.Lose};
    };
    EXPECT_EQ(all(first), all(second));
    const std::vector<AudioClip*> clips = all(first);
    // A set drops repeated pointers, so the sizes agree only if no two fields share a clip.
    EXPECT_EQ(std::set<AudioClip*>(clips.begin(), clips.end()).size(), clips.size());
}

TEST_F(GameSoundsTest, TheGarageMergesWithTheGameMergeSound) {
    const Scenes::GarageAssets garage = Scenes::MakeGarageAssets(App(), Scenes::GarageOptions{});
    const GameSounds sounds = Scenes::MakeGameSounds(App().Assets());
    // Compares pointers: the garage must hold the very same clip, not one that sounds alike.
    EXPECT_EQ(garage.MergeClip, sounds.Merge);
    ASSERT_NE(garage.MergeClip, nullptr);
    EXPECT_TRUE(garage.MergeClip->HasSamples());
}

TEST_F(GameSoundsTest, TheCountDownClipBeepsWithEveryCountAndHigherAtGo) {
    const GameSounds sounds = Scenes::MakeGameSounds(App().Assets());
    auto* started = MakeAsset<Vostrel::Scripts::ScriptableEvent::GameEvent>("LevelStarted");
    Engine::TextBlock* text = nullptr;
    // The writer gets its text, clip and event while the scene is being built, before a frame runs
    // it.
    LoadScene([&](Engine::Scene& s) {
        Engine::SceneObject* root = s.CreateObject("Ui");
        root->AddComponent<Engine::UiRoot>();
        text = s.CreateObject("Count", root)->AddComponent<Engine::TextBlock>("");
        auto* writer = s.CreateObject("CountDown")->AddComponent<Utilities::RaceStartCountDownWriter>();
        writer->CountDownText = text;
        writer->CountDownClip = sounds.CountDown;
        writer->LevelStarted = started;
    });

    // Each text as it comes up, with the real time since the clip started and
    // whether the clip still plays then.
    struct Shown {
        std::string Text;
        double At;
        bool ClipPlays;
    };
    std::vector<Shown> shown;
    // A negative value stands for a clip not heard yet.
    double clipStart = -1.0;
    // Five seconds at 60 frames a second, longer than the whole count.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        RunFrames(1);
        bool plays = false;
        for (const auto& source : Vostrel::Scripts::Audio::AudioManager::Instance()->Sources()) {
            for (const Engine::AudioSource::Voice& voice : source->ActiveVoices()) {
                if (voice.Clip.Get() != sounds.CountDown) continue;
                plays = true;
                // Only the first start is kept, so all texts are measured from the same moment.
                if (clipStart < 0.0) clipStart = voice.StartTime;
            }
        }
        // Only a change of text is recorded. The sources are searched first in each frame, because
        // with clipStart still at -1 the time of the first text would come out a second too late.
        if (shown.empty() || shown.back().Text != text->Text()) {
            shown.push_back({text->Text(), Engine::Time::RealTime() - clipStart, plays});
        }
    }
    ASSERT_GE(clipStart, 0.0);

    const std::vector<double> onsets = Onsets(*sounds.CountDown);
    // Exactly four: an empty text before the 3, or one after GO!, would have been recorded as a
    // fifth entry.
    ASSERT_EQ(shown.size(), 4u);
    // Both lists are indexed together below, and onsets[3] is read for the last beep, so a
    // different length has to end the test here.
    ASSERT_EQ(onsets.size(), shown.size());
    const char* texts[] = {"3", "2", "1", "GO!"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].Text, texts[i]);
        EXPECT_NEAR(shown[i].At, onsets[i], 1.5 / 60) << texts[i];  // within a frame
        // Two thousandths of a second are 96 samples at 48000, room for a beep that fades in
        // before it passes the silence limit.
        EXPECT_NEAR(onsets[i], Scenes::COUNT_DOWN_BEEP_TIMES[i], 0.002) << texts[i];
        EXPECT_TRUE(shown[i].ClipPlays) << texts[i];
    }
    const double beep = CrossingRate(*sounds.CountDown, onsets[0], 0.15);
    const double go = CrossingRate(*sounds.CountDown, onsets[3], 0.15);
    // The rates are both twice the pitch, so their ratio is that of the pitches: GO! must be more
    // than half again as high as the first beep.
    EXPECT_GT(go, beep * 1.5);
    EXPECT_EQ(sounds.CountDown->Samples().back(), 0.0f);
}

}  // namespace
