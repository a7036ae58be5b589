// The race's count-down: its texts, colours, the level-started event, the completion list and the sound.
#include "Scripts/Utilities/RaceStartCountDownWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Support/RaceHudScene.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"

using TestSupport::RaceHudOptions;
using Utilities::RaceStartCountDownWriter;

namespace {

// Something seen at a moment of the count (seconds of game time since the scene load).
struct Moment {
    std::string What;
    float At;
    float Grey = 0;  // the text's red channel (the gradient runs from black to white)
};

struct CountCase {
    std::string Name;
    int TargetTime;
    std::vector<Moment> Texts;   // each new text, with its colour
    std::vector<Moment> Calls;   // the event's answers and the completion list
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.Name << " (TargetTime " << c.TargetTime << ")"; }

class RaceStartCountDownWriterTest : public TestSupport::RaceHudFixture {
protected:
    RaceHudOptions CountDownOnly(int targetTime = 3) {
        RaceHudOptions o;
        o.TargetTime = targetTime;
        o.WithGauge = false;
        o.WithTutorial = false;
        return o;
    }
    // Runs frames for `seconds` and notes every new text and every new call with the time it appeared.
    void Watch(float seconds) {
        std::string shown = Hud.CountDownText ? Hud.CountDownText->Text() : "";
        std::size_t calls = Assets->Calls.size();
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            _clock += FRAME;
            if (Hud.CountDownText && Hud.CountDownText->Text() != shown) {
                shown = Hud.CountDownText->Text();
                Texts.push_back({shown, _clock, Hud.CountDownText->GetColor().r});
            }
            for (; calls < Assets->Calls.size(); ++calls) Calls.push_back({Assets->Calls[calls], _clock});
        }
    }
    // Each moment happened in the frame that first reached its time.
    static void ExpectMoments(const std::vector<Moment>& seen, const std::vector<Moment>& expected, bool colours) {
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(expected[i].What);
            EXPECT_EQ(seen[i].What, expected[i].What);
            // Within the frames around its second, never before it.
            EXPECT_GE(seen[i].At, expected[i].At - FRAME * 0.5f);
            EXPECT_LE(seen[i].At, expected[i].At + FRAME * 2.5f);
            if (colours) {
                EXPECT_NEAR(seen[i].Grey, expected[i].Grey, 1e-4f);
            }
        }
    }
    int ClipVoices() {
        auto* manager = Vostrel::Scripts::Audio::AudioManager::Instance();
        if (!manager) return 0;
        int n = 0;
        for (const auto& source : manager->Sources()) {
            if (!source) continue;
            for (const auto& voice : source->ActiveVoices()) {
                if (voice.Clip.Get() == Assets->CountDownClip) {
                    ++n;
                    EXPECT_FLOAT_EQ(voice.Volume, RaceStartCountDownWriter::CLIP_VOLUME);
                    EXPECT_FLOAT_EQ(voice.Pitch, 1.0f);
                }
            }
        }
        return n;
    }

    std::vector<Moment> Texts, Calls;

private:
    float _clock = 0;
};

class RaceStartCountDownTimelineTest : public RaceStartCountDownWriterTest,
                                       public ::testing::WithParamInterface<CountCase> {};

const std::string STARTED = "LevelStarted while showing GO!";
const std::string COMPLETE = "CountDownComplete";

TEST_P(RaceStartCountDownTimelineTest, CountsInRaisesTheStartAtGoAndCompletesOneCountLater) {
    const CountCase& c = GetParam();
    LoadHud(CountDownOnly(c.TargetTime));
    Watch(c.Texts.size() + 2.0f);
    ExpectMoments(Texts, c.Texts, true);
    ExpectMoments(Calls, c.Calls, false);
    // After the last count the text has shrunk away.
    EXPECT_EQ(Hud.CountDownText->GetTransform().LocalScale(), Engine::Vector3{});
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RaceStartCountDownTimelineTest,
    ::testing::Values(
        CountCase{"FromThree", 3,
                  {{"3", 0, 0}, {"2", 1, 1 / 3.0f}, {"1", 2, 2 / 3.0f}, {"GO!", 3, 1}},
                  {{STARTED, 3}, {COMPLETE, 4}}},
        CountCase{"FromOne", 1, {{"1", 0, 0}, {"GO!", 1, 1}}, {{STARTED, 1}, {COMPLETE, 2}}},
        // A count that starts at "GO!" still starts the run, at once.
        CountCase{"FromZero", 0, {{"GO!", 0, 0}}, {{STARTED, 0}, {COMPLETE, 1}}},
        CountCase{"FromBelowZero", -2, {{"GO!", 0, 0}}, {{STARTED, 0}, {COMPLETE, 1}}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(RaceStartCountDownWriterTest, EachCountPopsInAndShrinksAway) {
    LoadHud(CountDownOnly());
    Engine::Transform& text = Hud.CountDownText->GetTransform();
    EXPECT_TRUE(Hud.CountDownText->Object().ActiveSelf());
    EXPECT_EQ(text.LocalScale(), Engine::Vector3{});
    RunSeconds(0.5f);
    EXPECT_NEAR(text.LocalScale().x, 1.0f, 1e-5f);
    RunSeconds(0.45f);  // 0.95 s: halfway through the shrink
    EXPECT_GT(text.LocalScale().x, 0.0f);
    EXPECT_LT(text.LocalScale().x, 1.0f);
    EXPECT_EQ(Hud.CountDownText->Text(), "3");
}

TEST_F(RaceStartCountDownWriterTest, TheSoundPlaysOnceForTheWholeCount) {
    LoadHud(CountDownOnly());
    EXPECT_EQ(ClipVoices(), 0);
    RunFrames(1);
    EXPECT_EQ(ClipVoices(), 1);
    RunSeconds(3.5f);  // the clip lasts four seconds
    EXPECT_EQ(ClipVoices(), 1);
}

TEST_F(RaceStartCountDownWriterTest, AHalfTimeScaleStretchesEachCountToTwoSeconds) {
    Engine::Time::SetScale(0.5f);
    LoadHud(CountDownOnly());
    Watch(9.5f);
    ExpectMoments(Texts, {{"3", 0, 0}, {"2", 2, 1 / 3.0f}, {"1", 4, 2 / 3.0f}, {"GO!", 6, 1}}, true);
    ExpectMoments(Calls, {{STARTED, 6}, {COMPLETE, 8}}, false);
}

TEST_F(RaceStartCountDownWriterTest, ASceneUnloadDuringTheCountStopsIt) {
    LoadHud(CountDownOnly());
    RunSeconds(1.5f);
    ASSERT_EQ(Hud.CountDownText->Text(), "2");
    LoadScene([](Engine::Scene& s) { s.CreateObject("Garage"); }, 1);
    // The count's sequence went with the scene, not at its own end.
    RunFrames(1);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
    RunSeconds(5);
    EXPECT_TRUE(Assets->Calls.empty());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

TEST_F(RaceStartCountDownWriterTest, WithoutATextTheCountStillStartsTheRun) {
    RaceHudOptions o = CountDownOnly();
    o.WithCountDownText = false;
    LoadHud(o);
    Watch(5);
    EXPECT_EQ(ErrorCount(RaceStartCountDownWriter::NO_TEXT_ERROR), 1);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].What, "LevelStarted while showing ");  // the unused text never changed
    EXPECT_NEAR(Calls[0].At, 3, FRAME * 2.5f);
    EXPECT_EQ(Calls[1].What, COMPLETE);
    EXPECT_NEAR(Calls[1].At, 4, FRAME * 2.5f);
}

TEST_F(RaceStartCountDownWriterTest, WithoutAnEventTheCountStillCompletes) {
    RaceHudOptions o = CountDownOnly();
    o.WithLevelStarted = false;
    LoadHud(o);
    Watch(5);
    EXPECT_EQ(ErrorCount(RaceStartCountDownWriter::NO_EVENT_ERROR), 1);
    ExpectMoments(Texts, {{"3", 0, 0}, {"2", 1, 1 / 3.0f}, {"1", 2, 2 / 3.0f}, {"GO!", 3, 1}}, true);
    ExpectMoments(Calls, {{COMPLETE, 4}}, false);
}

}  // namespace
