// The pooled sound player.
#include "Vostrel/Scripts/Audio/AudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Core/SceneObject.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

using namespace Vostrel::Scripts::Audio;
using Engine::AudioClip;
using Engine::AudioSource;
using Vostrel::Scripts::ReferenceValue::BoolRef;

namespace {

// Gives the tests two one-second clips and a way to start a manager with a chosen pool size. Most
// tests play through the static PlayClip and then look at the pool by index, because the choice of
// source is what they check.
class AudioManagerTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Clip = MakeAsset<AudioClip>("blip", 1.0f);
        Other = MakeAsset<AudioClip>("bloop", 1.0f);
    }
    // A manager built by a scene, so its fields are set before its creation handler.
    AudioManager* LoadManager(int poolSize, BoolRef* isOn = nullptr) {
        LoadScene([=](Engine::Scene& s) {
            auto* m = s.CreateObject("audio")->AddComponent<AudioManager>();
            m->AudioSourcesPoolSize = poolSize;
            m->IsOn = isOn;
        });
        // Hands back the registered instance rather than the component just added, so a test works
        // on the same manager that the static calls reach.
        return AudioManager::Instance();
    }
    AudioSource* SourceAt(AudioManager* m, std::size_t i) { return m->Sources()[i].Get(); }
    // Returns the pool's size when the source is not in it, so a stray source fails a comparison
    // with any real index instead of passing for source 0.
    std::size_t IndexOf(AudioManager* m, const AudioSource* s) {
        for (std::size_t i = 0; i < m->Sources().size(); ++i) {
            if (m->Sources()[i].Get() == s) return i;
        }
        return m->Sources().size();
    }
    AudioClip* Clip = nullptr;
    AudioClip* Other = nullptr;
    // The elaborated type name declares SoundSwitch in the enclosing unnamed namespace, which lets
    // this pointer stand here although the struct is defined further down. Moving the definition
    // to another namespace would make it a different type.
    struct SoundSwitch* Switch = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, PlaysOnTheFirstFreeSource) {
    AudioManager* m = LoadManager(8);
    ASSERT_EQ(m->Sources().size(), 8u);
    // Sources 0 to 2 are made busy directly, past the manager, so the first free one is source 3.
    for (std::size_t i = 0; i < 3; ++i) SourceAt(m, i)->PlayOneShot(Clip);
    AudioManager::PlayClip(Other, 0.15f, 1.5f, false);
    AudioSource* used = SourceAt(m, 3);
    EXPECT_EQ(used->Clip(), Other);
    EXPECT_FLOAT_EQ(used->Volume, 0.15f);
    EXPECT_FLOAT_EQ(used->Pitch, 1.5f);
    EXPECT_FALSE(used->Loop);
    ASSERT_EQ(used->ActiveVoices().size(), 1u);
    EXPECT_TRUE(used->ActiveVoices()[0].OneShot);
}

// With no free source the manager falls back to index 1, not 0, and does not cut off what is
// playing there. Source 0 has no clip at the end because PlayOneShot on its own does not set one;
// only PlayClip does.
TEST_F(AudioManagerTest, WhenEverySourceIsBusyTheSecondIsReused) {
    AudioManager* m = LoadManager(8);
    for (std::size_t i = 0; i < 8; ++i) SourceAt(m, i)->PlayOneShot(Clip);
    EXPECT_EQ(IndexOf(m, m->GetAvailableSource()), 1u);
    AudioManager::PlayClip(Other, 1, 1, false);
    EXPECT_EQ(SourceAt(m, 1)->Clip(), Other);
    EXPECT_EQ(SourceAt(m, 1)->ActiveVoices().size(), 2u);  // the new voice plays beside the old one
    EXPECT_EQ(SourceAt(m, 0)->Clip(), nullptr);
}

// A source counts as taken while its Loop flag is set, even when it is silent. StopAudio ends the
// voice but leaves the flag, so source 0 stays out of the search and the next free one is source
// 1.
TEST_F(AudioManagerTest, ALoopingPlayReservesItsSourceEvenAfterItStops) {
    AudioManager* m = LoadManager(8);
    AudioManager::PlayClip(Clip, 1, 1, true);
    AudioSource* looping = SourceAt(m, 0);
    EXPECT_TRUE(looping->Loop);
    // Two seconds is twice the clip's length, so a play that did not loop would have ended by now.
    RunSeconds(2.0f);
    EXPECT_TRUE(looping->IsPlaying());
    m->StopAudio(Clip);
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_TRUE(looping->Loop);
    EXPECT_EQ(IndexOf(m, m->GetAvailableSource()), 1u);
}

// Both clips play at once on sources 0 and 1, so stopping the first shows that the match is made
// by clip and not across the pool.
TEST_F(AudioManagerTest, StopAudioStopsOnlyThatClip) {
    AudioManager* m = LoadManager(8);
    AudioManager::PlayClip(Clip, 1, 1, false);
    AudioManager::PlayClip(Other, 1, 1, false);
    m->StopAudio(Clip);
    EXPECT_FALSE(SourceAt(m, 0)->IsPlaying());
    EXPECT_TRUE(SourceAt(m, 1)->IsPlaying());
}

TEST_F(AudioManagerTest, AnAbsentClipLogsOnceAndTouchesNothing) {
    AudioManager* m = LoadManager(8);
    AudioManager::PlayClip(nullptr, 1, 1, true);
    // The handle is taken before the asset is destroyed, and its Get() is then passed on. The
    // expected log shows that a destroyed clip is reported just like a null one, once for each
    // call.
    Engine::Handle<AudioClip> destroyed = Other;
    App().Assets().Destroy(Other);
    AudioManager::PlayClip(destroyed.Get(), 1, 1, false);
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), (std::vector<std::string>{"Audio clip is null", "Audio clip is null"}));
    // The first call asked for a loop and the second reached a pool with free sources, yet the
    // sources keep their initial values. The clip is therefore checked before a source is written;
    // a source left with Loop set would drop out of the pool's free ones.
    for (const auto& h : m->Sources()) {
        EXPECT_EQ(h->Clip(), nullptr);
        EXPECT_FALSE(h->Loop);
        EXPECT_FLOAT_EQ(h->Volume, 1.0f);
    }
}

// No scene supplies a manager here, so PlayClip has to build one itself, with its default pool of
// eight sources, and still play the clip that caused it.
TEST_F(AudioManagerTest, TheFirstPlayCreatesTheManager) {
    EXPECT_TRUE(App().FindAll<AudioManager>().empty());
    AudioManager::PlayClip(Clip, 1, 1, false);
    AudioManager* m = AudioManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Object().Name(), "_AudioManager");
    EXPECT_EQ(m->Sources().size(), 8u);
    EXPECT_TRUE(SourceAt(m, 0)->IsPlaying());
}

TEST_F(AudioManagerTest, APoolBelowOneSourceHasOneAndReusesIt) {
    for (int size : {0, -3, 1}) {
        SCOPED_TRACE(size);
        // Each size needs a new application, since a manager left from the previous size would
        // stay the registered one. The clips are made again for the same reason, instead of using
        // the fixture's.
        RestartApp();
        AudioClip* clip = MakeAsset<AudioClip>("blip", 1.0f);
        AudioClip* other = MakeAsset<AudioClip>("bloop", 1.0f);
        AudioManager* m = LoadManager(size);
        ASSERT_EQ(m->Sources().size(), 1u);
        // Source 0 is the only one, so the usual fallback to index 1 would be out of range. Both
        // plays land on source 0, which ends with two voices and the second clip.
        AudioManager::PlayClip(clip, 1, 1, false);
        AudioManager::PlayClip(other, 0.5f, 1, false);  // busy and alone: source 0 again
        EXPECT_EQ(SourceAt(m, 0)->Clip(), other);
        EXPECT_EQ(SourceAt(m, 0)->ActiveVoices().size(), 2u);
        EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
    }
}

TEST_F(AudioManagerTest, UpdateMuteFollowsTheSettingAndAnAbsentSettingCountsAsOn) {
    auto* isOn = MakeAsset<BoolRef>("IsSoundOn");
    AudioManager* m = LoadManager(4, isOn);
    for (const auto& h : m->Sources()) EXPECT_FALSE(h->Mute);  // nothing muted before the first call
    m->UpdateMute();  // the setting is off
    for (const auto& h : m->Sources()) EXPECT_TRUE(h->Mute);
    isOn->SetValue(true);
    m->UpdateMute();
    for (const auto& h : m->Sources()) EXPECT_FALSE(h->Mute);
    // Turning the setting off first leaves the pool muted, so the unmuted result after IsOn is
    // cleared can only come from the absent setting counting as on.
    isOn->SetValue(false);
    m->UpdateMute();
    m->IsOn = nullptr;
    m->UpdateMute();
    for (const auto& h : m->Sources()) EXPECT_FALSE(h->Mute);
}

TEST_F(AudioManagerTest, UpdateMuteOnALaterInstanceActsOnTheRegisteredPool) {
    auto* isOn = MakeAsset<BoolRef>("IsSoundOn");
    AudioManager* registered = LoadManager(4, isOn);
    // The next scene's own manager is a later instance that removes itself;
    // its scene data still calls UpdateMute on it.
    AudioManager* later = nullptr;
    App().RegisterScene(1, "Next", [&](Engine::Scene& s) {
        later = s.CreateObject("audio")->AddComponent<AudioManager>();
        later->IsOn = isOn;
    });
    App().LoadSceneNow(1);
    ASSERT_NE(later, nullptr);
    // Called before any frame has run, while the later instance can still be used. The mute must
    // reach the registered manager's sources, since the later one is not the player that PlayClip
    // uses.
    later->UpdateMute();
    EXPECT_EQ(AudioManager::Instance(), registered);
    for (const auto& h : registered->Sources()) EXPECT_TRUE(h->Mute);
}

namespace {
// A settings switch as scene data wires it: a response list run on each toggle.
struct SoundSwitch : Engine::Component {
    Engine::ResponseList OnToggled;
};
}  // namespace

TEST_F(AudioManagerTest, TheSwitchOfALaterSceneActsOnTheRegisteredPool) {
    auto* isOn = MakeAsset<BoolRef>("IsSoundOn");
    isOn->SetValue(true);
    // Both scenes carry their own manager and a sound switch, as the garage does.
    auto scene = [this, isOn](Engine::Scene& s) {
        auto* m = s.CreateObject("audio")->AddComponent<AudioManager>();
        m->AudioSourcesPoolSize = 4;
        m->IsOn = isOn;
        auto* sw = s.CreateObject("sound switch")->AddComponent<SoundSwitch>();
        // The response captures the setting and calls a static method, not a manager. It therefore
        // keeps working after the scene's own manager has removed itself.
        sw->OnToggled.AddStatic([isOn] { AudioManager::ApplySoundSetting(isOn); });
        Switch = sw;
    };
    LoadScene(scene, 0);
    AudioManager* registered = AudioManager::Instance();
    RunFrames(2);
    App().RegisterScene(1, "Garage", scene);
    App().LoadSceneNow(1);
    // The newest manager is taken from the back of the list, and the check below confirms that it
    // is not the registered one. It is looked at before further frames run, because two frames
    // later only one manager is left.
    AudioManager* later = App().FindAll<AudioManager>().back();
    ASSERT_NE(later, registered);
    EXPECT_TRUE(later->Sources().empty());  // the later manager built no pool
    EXPECT_EQ(later->Object().GetComponent<AudioSource>(), nullptr);
    RunFrames(2);
    ASSERT_EQ(App().FindAll<AudioManager>().size(), 1u);
    ASSERT_EQ(AudioManager::Instance(), registered);

    // The setting starts on, so beginning with false makes each pass a real change. The value is
    // set before the switch is invoked, because the response applies whatever the setting holds at
    // that moment.
    for (bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        isOn->SetValue(on);
        Switch->OnToggled.Invoke();
        for (const auto& h : registered->Sources()) EXPECT_EQ(h->Mute, !on);
    }
}

TEST_F(AudioManagerTest, TheMuteStateIsAppliedToAPoolBuiltLater) {
    auto* isOn = MakeAsset<BoolRef>("IsSoundOn");
    // A manager in a menu scene applies the setting, then goes with its scene.
    LoadScene([=](Engine::Scene& s) {
        auto* m = s.CreateObject("audio")->AddComponent<AudioManager>();
        m->IsOn = isOn;
    });
    // The setting is still off here, so this call mutes. The manager built after the destruction
    // is given no IsOn, so the muting has to outlive the first manager to reach the new pool.
    AudioManager::Instance()->UpdateMute();
    App().Destroy(&AudioManager::Instance()->Object());
    RunFrames(1);
    // The next play builds a fresh pool: muted as the setting says.
    AudioManager::PlayClip(Clip, 1, 1, false);
    AudioManager* fresh = AudioManager::Instance();
    ASSERT_NE(fresh, nullptr);
    for (const auto& h : fresh->Sources()) EXPECT_TRUE(h->Mute);
}

// A play during shutdown must neither create a new manager nor log an error, so late calls from
// other objects stay quiet.
TEST_F(AudioManagerTest, NothingPlaysOnceTheApplicationIsQuitting) {
    LoadManager(2);
    App().Quit();
    AudioManager::PlayClip(Clip, 1, 1, false);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}
