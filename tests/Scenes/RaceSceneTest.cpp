// The game's race scene on stand-in levels: the car from the saved slots, the
// count-down, steering, the answers to the level's events and the end of the
// run with the way back to the garage.
#include "Scenes/RaceScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/PostProcessProfile.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/TrailRenderer.h"
#include "Engine/Save/SaveStore.h"
#include "Scenes/GameScenes.h"
#include "Support/AppFixture.h"
#include "Support/RaceTestLevels.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace {

using Scenes::RaceRun;
using TestSupport::RaceTestLevel;

// The save key under which the race records that its tutorial is done. Tests write it to skip the
// tutorial and read it back after a run.
constexpr const char* RACE_TUTORIAL_KEY = "IsRaceSceneTutorialComplete";
// Zero stands for "no record", which is different from -1, the value of a saved but empty slot.
constexpr int LEAVE_MISSING = 0;

// Fixture whose helpers all lean on StartRace: it fills Game with the assets and events and R with
// the objects of the loaded race. The helpers that read the car dereference R without a check, so
// StartRace has to come first.
class RaceSceneTest : public TestSupport::AppFixture {
protected:
    // Saves the slots (LEAVE_MISSING: no record at all) and loads the race.
    void StartRace(const RaceTestLevel& level = {}, int body = 1, int wheel = 1, int engine = 1) {
        // The order matters: the scenes are registered first, the slots are saved next, and only
        // then is the race loaded, so that it finds the chosen parts. A test that needs other
        // saved values, such as the current level, writes them before calling StartRace.
        Game = std::make_unique<Scenes::GameScenes>(Scenes::RegisterGameScenes(App(), TestSupport::RaceTestLevels(level)));
        // One given slot is enough to save all three. StartRace({}, 1, LEAVE_MISSING, 1) would
        // therefore store 0 for the wheel instead of leaving its record out; only three missing
        // values leave the save untouched.
        if (body != LEAVE_MISSING || wheel != LEAVE_MISSING || engine != LEAVE_MISSING) {
            Scenes::SaveRaceCar(body, wheel, engine);
        }
        App().LoadSceneNow(Scenes::RACE_SCENE);
        // R is looked up once per load and describes this race only, so the end test reads nothing
        // from it after the garage has replaced the scene.
        R = Scenes::FindRaceRun(App());
    }
    Engine::Vector3 CarPosition() const { return R.Crash.Base.Car->GetTransform().Position(); }
    // Forward speed only: sideways movement from steering does not count.
    float CarSpeed() const { return R.Crash.Base.CarBody->Velocity().z; }
    std::string SceneName() { return App().ActiveScene() ? App().ActiveScene()->Name() : std::string(); }
    // Reads the whole event log anew on each call. If the file does not exist yet the result is an
    // empty string, so a search for an event then simply finds nothing.
    std::string Analytics() const {
        std::ifstream in(DataFolder() / "analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Gives "none" both for a missing activator and for one that shows no model, so a comparison
    // fails with a readable name instead of a null dereference.
    static std::string ShownName(const CarSystem::ModelActivator* activator) {
        const Engine::SceneObject* shown = activator ? activator->GetActiveModel() : nullptr;
        return shown ? shown->Name() : "none";
    }
    // Returns as soon as the named scene is active or the time is used up, without reporting
    // which. The caller has to check SceneName() afterwards.
    void RunUntilScene(const std::string& name, float seconds) {
        for (float t = 0.0f; t < seconds && SceneName() != name; t += FRAME) RunFrames(1);
    }

    std::unique_ptr<Scenes::GameScenes> Game;
    RaceRun R;
};

struct CarCase {
    const char* Name;
    int Body, Wheel, Engine;
    // Worked from the formula at the case list: levels 2, 1 and 2 sum to 5, so 50 + 30 - 0.1 x 45
    // = 75.5. Missing and empty slots both count as no levels: 50 - 0.1 x 30 = 47.
    float TopSpeed;
    const char* BodyModel;
    const char* WheelSet;
    // A frame without a body has no pose tuning of its own (the race button
    // never lets such a car race; it still drives).
    std::vector<std::string> Errors;
};

// GoogleTest finds this overload through the type's namespace and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const CarCase& c, std::ostream* out) { *out << c.Name; }

class RaceSceneCarTest : public RaceSceneTest, public ::testing::WithParamInterface<CarCase> {};

TEST_P(RaceSceneCarTest, TheCarComesFromTheSavedSlotsWithTheGaragesStatsAndModels) {
    const CarCase& c = GetParam();
    StartRace({}, c.Body, c.Wheel, c.Engine);
    RunFrames(3);
    ASSERT_NE(R.Crash.Base.Car, nullptr);
    // The race car reads the garage's own stat asset: what its power bars show.
    EXPECT_EQ(R.Crash.Base.Car->CarStat.Get(), Game->Garage.CarStats);
    EXPECT_NEAR(R.Crash.Base.Car->GetTopSpeed(), c.TopSpeed, 1e-3f);
    // The test itself loads only the race, so this checks that the shared asset holds the saved
    // car's numbers without a visit to the garage.
    EXPECT_NEAR(Game->Garage.CarStats->Value().TopSpeed, c.TopSpeed, 1e-3f);
    // Without nitro the car aims for a fifth of its top speed: 12.82 for the level-one car with
    // 64.1.
    EXPECT_NEAR(R.Crash.Base.Car->GetTargetSpeed(), c.TopSpeed * 0.2f, 1e-3f);
    ASSERT_NE(R.Steering.Body, nullptr);
    EXPECT_EQ(ShownName(R.Steering.Body), c.BodyModel);
    const Engine::SceneObject* body = R.Steering.Body->GetActiveModel();
    // Must stop the test on null, because the wheel and renderer checks below dereference the
    // body. The wheel sets are looked up under the shown body, not under the car.
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(ShownName(CarSystem::ModelActivator::PartActivatorsOf(*body).front()), c.WheelSet);
    // Drawn with the garage's own car meshes.
    const auto* renderer = body->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const Scenes::CarDisplayAssets& display = Game->Garage.CarDisplay;
    // With an empty body slot the bare frame is the shown model, and it has its own mesh.
    EXPECT_EQ(renderer->SharedMesh.Get(), body->Name() == "Frame" ? display.FrameMesh : display.BodyMesh);
    // The pose found the shown wheels and announced them to the skid marks.
    EXPECT_EQ(R.Steering.Pose->BackWheels().size(), 2u);
    // Compares the complete list, so an unexpected error fails the case just as a missing one
    // does. Only the car with empty slots expects a message.
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), c.Errors);
}

// Top speed: 50 + 6 x the part levels - 0.1 x (30 + 3 x the part levels), at least 25.
INSTANTIATE_TEST_SUITE_P(Cars, RaceSceneCarTest,
                         ::testing::Values(CarCase{"NeverSaved", LEAVE_MISSING, LEAVE_MISSING, LEAVE_MISSING, 47.0f,
                                                   "Body01", "Wheels01", {}},
                                           CarCase{"EmptySlots", -1, -1, -1, 47.0f, "Frame", "BareWheels",
                                                   {"CarModelRotateController: the body level has no tuning of its "
                                                    "own; the nearest level's is used"}},
                                           CarCase{"LevelOne", 1, 1, 1, 64.1f, "Body01", "Wheels01", {}},
                                           CarCase{"Mixed", 2, 1, 2, 75.5f, "Body02", "Wheels01", {}}),
                         [](const ::testing::TestParamInfo<CarCase>& info) { return std::string(info.param.Name); });

TEST_F(RaceSceneTest, TheCountDownStartsTheCarAtGo) {
    StartRace();
    RunSeconds(0.5f);
    ASSERT_NE(R.CountDownText, nullptr);
    EXPECT_EQ(R.CountDownText->Text(), "3");
    // Now 2.5 s in: the last digit is up, and the car must stand exactly still, with no start
    // reported to the analytics yet.
    RunSeconds(2.0f);
    EXPECT_EQ(R.CountDownText->Text(), "1");
    EXPECT_EQ(CarSpeed(), 0.0f);
    EXPECT_EQ(CarPosition().z, 0.0f);
    EXPECT_EQ(Analytics().find("level_started"), std::string::npos);

    // At 3.1 s the count-down is over. The text, the first movement and the analytics event are
    // all expected by this point.
    RunSeconds(0.6f);
    EXPECT_EQ(R.CountDownText->Text(), "GO!");
    EXPECT_GT(CarSpeed(), 0.0f);
    EXPECT_NE(Analytics().find(R"({"event":"level_started","level":1})"), std::string::npos) << Analytics();
    RunSeconds(2.0f);
    EXPECT_GT(CarPosition().z, 5.0f);
    // The display doubles the speed and rounds it to the nearest whole number: a speed of 12.82
    // gives 25.64 and reads "26 Mph".
    EXPECT_EQ(R.SpeedText->Text(), std::to_string(static_cast<int>(std::lround(CarSpeed() * 2.0f))) + " Mph");
    EXPECT_EQ(Game->Race.Record->Started, 1);
}

TEST_F(RaceSceneTest, ASwipeSteersTheCarAndTurnsItIntoASkid) {
    StartRace();
    // Long enough for the count-down to end, so the car is already driving when the input or event
    // comes.
    RunSeconds(3.5f);
    const float before = CarPosition().x;
    Engine::ScriptedPointer::Press({621.0f, 800.0f});
    // A drag of 400 pixels to the right over 12 frames. The script is only queued here; the loop
    // below runs frames until it has been played out.
    Engine::ScriptedPointer::DragTo({1021.0f, 800.0f}, 12);
    Engine::ScriptedPointer::Wait(6);
    Engine::ScriptedPointer::Release();
    while (Engine::ScriptedPointer::PendingFrames() > 0) RunFrames(1);
    EXPECT_GT(CarPosition().x, before + 1.0f);
    // The yawing body drew skid marks at its shown back wheels.
    EXPECT_FALSE(App().FindAll<Engine::TrailRenderer>().empty());
    // The extra time lets the sideways movement settle, so the limit is checked after the swipe
    // has had its full effect.
    RunSeconds(2.0f);
    EXPECT_LE(CarPosition().x, Game->Race.Options.Crash.Race.Steering.MaxXPosition + 1e-3f);
}

// Whether a pooled sound source is playing `clip`.
bool Playing(const Engine::AudioClip* clip) {
    // Without an audio manager the answer is false, so the sound checks fail instead of crashing.
    auto* audio = Vostrel::Scripts::Audio::AudioManager::Instance();
    if (!audio) return false;
    for (const auto& source : audio->Sources()) {
        // The handle is tested first because the following calls go through it. The clip must also
        // be playing: a pooled source may still hold a clip that has ended.
        if (source.Get() && source->Clip() == clip && source->IsPlaying()) return true;
    }
    return false;
}

// Turns the 0 to 360 degree Euler angle into a signed one, so that small tilts either way can be
// compared with zero: 359 becomes -1 and 1 stays 1. The wall tilt is negative, the braking pitch
// positive.
float Pitch(const Engine::SceneObject* o) {
    const float x = o->GetTransform().LocalEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

TEST_F(RaceSceneTest, TheCountDownSoundPlaysAtTheStart) {
    StartRace();
    RunFrames(2);
    EXPECT_TRUE(Playing(Game->Race.Sounds.CountDown));
}

TEST_F(RaceSceneTest, AWallHitTiltsTheCarReframesTheCameraPlaysTheCrashAndSpawnsABadge) {
    StartRace();
    RunSeconds(3.5f);
    ASSERT_NE(R.Effects.Camera, nullptr);
    // The event is raised by hand, so the answers are tested without a real collision or a gate in
    // the level.
    Game->Race.Crash.WallHit->Raise();
    RunSeconds(0.05f);
    EXPECT_LT(Pitch(App().ActiveScene()->FindObject("CarTilt")), -0.5f);
    EXPECT_TRUE(Playing(Game->Race.Sounds.Crash));
    // Tilt and sound are checked right after the hit, but the camera takes time to travel, so its
    // final offset is compared only now.
    RunSeconds(1.0f);
    EXPECT_EQ(R.Effects.Camera->FollowOffset, Game->Race.Options.Effects.WallFollowOffset);
    EXPECT_EQ(R.Badges->GetTransform().ChildCount(), 1);
}

TEST_F(RaceSceneTest, ANitroPickUpSpeedsTheCarUpAndPulsesTheCameraAndThePicture) {
    StartRace();
    RunSeconds(3.5f);
    Game->Race.Crash.NosCollected->Raise();
    RunSeconds(0.2f);
    EXPECT_TRUE(Game->Race.Crash.Race.IsNosActive->Value());
    // Nitro doubles the share of the top speed from 0.2 to 0.4, so the target goes from 12.82 to
    // 25.64. This is the target, not the speed reached after 0.2 s.
    EXPECT_NEAR(R.Crash.Base.Car->GetTargetSpeed(), 64.1f * 0.4f, 1e-3f);
    EXPECT_TRUE(Playing(Game->Race.Sounds.Pickup));
    EXPECT_GT(Game->Race.Effects.Profile->GetMotionBlur()->Intensity, 0.0f);
    EXPECT_EQ(R.Effects.Camera->FollowOffset, Game->Race.Options.Effects.NosOffsetBeforeHit);
}

// The nitro flag and the picture's profile are assets: they outlive the race.
struct NitroEndCase {
    const char* Name;
    bool Quit;  // the application quits; else the race scene gives way to the garage
};

void PrintTo(const NitroEndCase& c, std::ostream* out) { *out << c.Name; }

class RaceSceneNitroEndTest : public RaceSceneTest, public ::testing::WithParamInterface<NitroEndCase> {};

TEST_P(RaceSceneNitroEndTest, ARaceEndingMidNitroLeavesThePictureAtRestAndTheFlagOff) {
    StartRace();
    RunSeconds(3.5f);
    Game->Race.Crash.NosCollected->Raise();
    RunSeconds(0.3f);
    const Engine::MotionBlur* blur = Game->Race.Effects.Profile->GetMotionBlur();
    const Engine::LensDistortion* lens = Game->Race.Effects.Profile->GetLensDistortion();
    ASSERT_GT(blur->Intensity, 0.1f) << "mid-pulse";
    ASSERT_LT(lens->Intensity, -0.01f);
    ASSERT_TRUE(Game->Race.Crash.Race.IsNosActive->Value());

    if (GetParam().Quit) {
        App().Quit();
    } else {
        App().LoadSceneNow(Scenes::GARAGE_SCENE);
    }
    EXPECT_EQ(blur->Intensity, 0.0f);
    EXPECT_EQ(lens->Intensity, 0.0f);
    EXPECT_FALSE(Game->Race.Crash.Race.IsNosActive->Value());
    if (GetParam().Quit) return;

    // The next race starts with a clear picture, and stays clear until its first nitro.
    RunSeconds(1.0f);
    App().LoadSceneNow(Scenes::RACE_SCENE);
    for (int frame = 0; frame < 240; ++frame) {
        RunFrames(1);
        ASSERT_EQ(blur->Intensity, 0.0f) << "frame " << frame;
        ASSERT_EQ(lens->Intensity, 0.0f) << "frame " << frame;
    }
    EXPECT_FALSE(Game->Race.Crash.Race.IsNosActive->Value());
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ends, RaceSceneNitroEndTest,
                         ::testing::Values(NitroEndCase{"BackToTheGarage", false}, NitroEndCase{"ApplicationQuits", true}),
                         [](const ::testing::TestParamInfo<NitroEndCase>& info) { return std::string(info.param.Name); });

TEST_F(RaceSceneTest, AGateOfTheLevelTakesSpeedAndTiltsTheCar) {
    RaceTestLevel level;
    level.GateZ = {25.0f};
    StartRace(level);
    // Stops 10 units before the gate to take the speed for comparison. The time limit keeps a car
    // that never moves from hanging the test.
    for (float t = 0.0f; t < 10.0f && CarPosition().z < 15.0f; t += FRAME) RunFrames(1);
    const float before = CarSpeed();
    float slowest = before;
    float tilt = 0.0f;
    // Watches every frame up to z 30, because the lowest speed and the strongest tilt are brief
    // and could be over by the end of the stretch.
    for (float t = 0.0f; t < 3.0f && CarPosition().z < 30.0f; t += FRAME) {
        RunFrames(1);
        slowest = std::min(slowest, CarSpeed());
        tilt = std::min(tilt, Pitch(App().ActiveScene()->FindObject("CarTilt")));
    }
    // The crash takes 3.85 of the level-1 car's speed (5 x 30 / its weight of 39).
    EXPECT_LT(slowest, before - 2.0f);
    EXPECT_LT(tilt, -0.5f);
}

struct TuningCase {
    const char* Name;
    int Level;  // of all three parts; -1: empty slots
};

void PrintTo(const TuningCase& c, std::ostream* out) { *out << c.Name; }

class RaceSceneTuningTest : public RaceSceneTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(RaceSceneTuningTest, TheCarCrashesThroughThreeGatesToTheFinishAndStopsAtTheRoadsEnd) {
    RaceTestLevel level;
    level.GateZ = {20.0f, 40.0f, 60.0f};
    // Nitro just before the end: the car reaches the road's end at its highest target.
    level.NosZ = {70.0f, 72.0f};
    level.FinishZ = 80.0f;
    level.EndZ = 100.0f;
    StartRace(level, GetParam().Level, GetParam().Level, GetParam().Level);
    // Runs until the end is recorded, for at most 60 s. A car stuck at a gate thus ends in the
    // failed assertion below, which prints where it stands and both its real and published speed.
    for (float t = 0.0f; t < 60.0f && Game->Race.Record->Ends.empty(); t += FRAME) RunFrames(1);
    ASSERT_EQ(Game->Race.Record->Ends.size(), 1u) << "car at z " << CarPosition().z << " speed " << CarSpeed()
                                                  << " published " << Game->Race.Crash.Race.CurrentCarSpeed->Value();
    EXPECT_TRUE(Game->Race.Record->Ends[0].Completed) << "stopped at z " << CarPosition().z;
    // The run must end beyond the finish at 80, not at one of the gates before it.
    EXPECT_GT(CarPosition().z, 80.0f);
}

INSTANTIATE_TEST_SUITE_P(Cars, RaceSceneTuningTest,
                         ::testing::Values(TuningCase{"EmptySlots", -1}, TuningCase{"LevelOneParts", 1},
                                           TuningCase{"LevelTwoParts", 2}, TuningCase{"TopParts", 5}),
                         [](const ::testing::TestParamInfo<TuningCase>& info) { return std::string(info.param.Name); });

// The run ends once the published speed is below 2 (at full game speed). A car
// held at the road's end publishes its speed-up step from a standstill: the
// worst case is the top car, with nitro on and the speed-up not paused (the
// stand-in level's end has no bumper to pause it). It must stay clearly below
// 2, by at least END_MARGIN, so no change of a hair in the physics keeps a
// run from ending.
constexpr float END_MARGIN = 0.4f;

TEST_F(RaceSceneTest, TheTopCarWithNitroAtTheRoadsEndPublishesClearlyBelowTheStopThreshold) {
    RaceTestLevel level;
    level.NosZ = {70.0f, 72.0f};
    level.FinishZ = 80.0f;
    level.EndZ = 100.0f;
    StartRace(level, 5, 5, 5);
    const float step = Engine::Time::DEFAULT_PHYSICS_STEP;
    float before = 0.0f;  // the body's forward speed after the last step
    float atRest = 0.0f;  // the highest speed published from a standstill at the end
    int restingSteps = 0;
    bool nitroAtTheEnd = false;
    for (float t = 0.0f; t < 60.0f && Game->Race.Record->Ends.empty(); t += step) {
        RunFrames(1, step);  // one physics step a frame
        if (std::fabs(before) < 1.0f && CarPosition().z > 90.0f) {
            atRest = std::max(atRest, Game->Race.Crash.Race.CurrentCarSpeed->Value());
            ++restingSteps;
            nitroAtTheEnd = nitroAtTheEnd || Game->Race.Crash.Race.IsNosActive->Value();
        }
        before = CarSpeed();
    }
    ASSERT_EQ(Game->Race.Record->Ends.size(), 1u) << "car at z " << CarPosition().z << " speed " << CarSpeed();
    EXPECT_TRUE(Game->Race.Record->Ends[0].Completed);
    EXPECT_FLOAT_EQ(R.Crash.Base.Car->GetTargetSpeed(), Scenes::GAME_MAX_CAR_SPEED) << "the top car's capped target";
    EXPECT_TRUE(nitroAtTheEnd);
    EXPECT_GE(restingSteps, 1);
    EXPECT_LT(atRest, 2.0f - END_MARGIN);
}

// A new player's first race, on the game's own tutorial level with the car
// of a fresh start, played by the pointer.
class RaceSceneTutorialSteeringTest : public TestSupport::AppFixture {
protected:
    struct Run {
        float MeanSpeed = 0.0f;  // published, over MEASURED_FROM..MEASURED_TO
        float MostYaw = 0.0f;    // the car body's, off the road either way
        float SettledYaw = 0.0f;
        float MostBodyTurn = 0.0f;  // the rigid body's own heading, off the road
        bool Completed = false;
    };
    static constexpr float MEASURED_FROM = 80.0f;
    // Before the tutorial's wall, which stands in the middle lane only.
    static constexpr float MEASURED_TO = 260.0f;

    Run Play(bool swipe) {
        auto game = std::make_unique<Scenes::GameScenes>(Scenes::RegisterGameScenes(App()));
        App().LoadSceneNow(Scenes::RACE_SCENE);
        const RaceRun r = Scenes::FindRaceRun(App());
        Engine::Transform& carBody = r.Steering.CarBody->GetTransform();
        Run run;
        float sum = 0.0f;
        int samples = 0;
        auto frame = [&] {
            RunFrames(1);
            run.MostYaw = std::max(run.MostYaw, std::fabs(Yaw(carBody)));
            run.MostBodyTurn = std::max(run.MostBodyTurn, std::fabs(Yaw(r.Crash.Base.Car->GetTransform())));
            const float z = r.Crash.Base.CarBody->Position().z;
            if (z > MEASURED_FROM && z < MEASURED_TO) {
                sum += game->Race.Crash.Race.CurrentCarSpeed->Value();
                ++samples;
            }
        };
        for (int i = 0; i < 400 && game->Race.Record->Started == 0; ++i) frame();
        if (swipe) {
            // Hard swipes to each side from "GO!" on, through the nitro rows.
            for (int i = 0; i < 8; ++i) {
                const float side = i % 2 == 0 ? 1.0f : -1.0f;
                Engine::ScriptedPointer::Press({621.0f, 1000.0f});
                Engine::ScriptedPointer::DragTo({621.0f + side * 1200.0f, 1000.0f}, 4);
                Engine::ScriptedPointer::Release();
                Engine::ScriptedPointer::Wait(50);
                while (Engine::ScriptedPointer::PendingFrames() > 0) frame();
            }
            for (int i = 0; i < 90; ++i) frame();
            run.SettledYaw = std::fabs(Yaw(carBody));
        }
        for (int i = 0; i < 60 * 60 && game->Race.Record->Ends.empty(); ++i) frame();
        run.MeanSpeed = samples > 0 ? sum / static_cast<float>(samples) : 0.0f;
        run.Completed = !game->Race.Record->Ends.empty() && game->Race.Record->Ends[0].Completed;
        return run;
    }
    static float Yaw(const Engine::Transform& t) {
        const float y = t.EulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};

// Swiping costs no speed: the steered car keeps within SPEED_MARGIN of the
// unsteered one (both collect a nitro of every row), and never turns further
// off the road than the pose's yaw limit of 20 degrees.
constexpr float SPEED_MARGIN = 0.1f;

TEST_F(RaceSceneTutorialSteeringTest, HardSwipesToEachSideKeepTheSpeedAndTheCarPointedDownTheRoad) {
    const Run straight = Play(false);
    // A fresh start again: the first race saved the tutorial as done.
    App().Saves().DeleteAll();
    RestartApp();
    const Run steered = Play(true);
    ASSERT_TRUE(straight.Completed);
    ASSERT_TRUE(steered.Completed);
    EXPECT_GT(straight.MeanSpeed, 30.0f) << "the nitro rows lift the empty car to its top speed";
    EXPECT_GE(steered.MeanSpeed, straight.MeanSpeed * (1.0f - SPEED_MARGIN))
        << "steered " << steered.MeanSpeed << " against " << straight.MeanSpeed;
    EXPECT_LE(steered.MostYaw, 20.0f + 1e-2f);
    EXPECT_GT(steered.MostYaw, 5.0f) << "the swipes did turn it";
    EXPECT_LT(steered.SettledYaw, 1.0f);
    EXPECT_LT(steered.MostBodyTurn, 1e-3f) << "the car's own body never turns";
}

TEST_F(RaceSceneTest, TheSkyIsTheCurrentLevels) {
    RaceTestLevel level;
    level.SkyFogs = {Engine::Color(1.0f, 0.0f, 0.0f, 1.0f), Engine::Color(0.0f, 0.0f, 1.0f, 1.0f)};
    // Level 4 is beyond the two skies given, so the saved number cannot serve as a plain index;
    // the second sky, the blue one, is expected.
    App().Saves().SaveInt("CurrentLevel", 4);
    StartRace(level);
    RunFrames(2);
    EXPECT_EQ(Engine::RenderSettings::FogColor(), Engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(RaceSceneTest, TheCarStopsWithABrakingPitchAtTheEndOfTheRun) {
    StartRace();
    for (float t = 0.0f; t < 40.0f && Game->Race.Record->Ends.empty(); t += FRAME) RunFrames(1);
    ASSERT_EQ(Game->Race.Record->Ends.size(), 1u);
    RunSeconds(0.5f);
    // The body dips the other way than on a wall hit, hence the positive limit.
    EXPECT_GT(Pitch(App().ActiveScene()->FindObject("CarPitch")), 1.0f);
}

TEST_F(RaceSceneTest, PickUpsAddToTheBalanceAndTheRaceShowsWhatWasEarned) {
    RaceTestLevel level;
    level.MoneyZ = {20.0f, 40.0f};
    level.MoneyProfit = 25;
    StartRace(level);
    RunSeconds(12.0f);
    // Two pick-ups of 25 each: the balance and the race's own earnings both come to 50.
    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), 50);
    ASSERT_NE(R.Earnings, nullptr);
    EXPECT_EQ(R.Earnings->Earned(), 50);
    EXPECT_EQ(R.Earnings->Text.Get()->Text(), "+50");
}

struct EndCase {
    const char* Name;
    bool WithFinish;
    const char* Report;
    // Whether the run writes "CurrentLevel": only a completed level does, so after a failed one
    // the record stays absent.
    bool LevelSaved;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.Name; }

class RaceSceneEndTest : public RaceSceneTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RaceSceneEndTest, TheRunEndsAtTheRoadsEndAndGoesBackToTheGarageWithTheBalanceSaved) {
    RaceTestLevel level;
    level.WithFinish = GetParam().WithFinish;
    level.MoneyZ = {30.0f};
    level.MoneyProfit = 40;
    StartRace(level);
    ASSERT_NE(R.SwipeHint, nullptr);
    EXPECT_TRUE(R.SwipeHint->ActiveInHierarchy());
    EXPECT_TRUE(Game->Race.IsTutorialActive->Value());

    // Stops on the very frame the end is recorded, so the two-second wait below is measured from
    // there.
    for (float t = 0.0f; t < 40.0f && Game->Race.Record->Ends.empty(); t += FRAME) RunFrames(1);
    ASSERT_EQ(Game->Race.Record->Ends.size(), 1u);
    EXPECT_EQ(Game->Race.Record->Ends[0].Completed, GetParam().WithFinish);
    EXPECT_FALSE(R.SwipeHint->ActiveInHierarchy());
    EXPECT_EQ(SceneName(), "Race");
    EXPECT_NE(Analytics().find(std::string(R"({"event":")") + GetParam().Report + R"(","level":1})"),
              std::string::npos)
        << Analytics();

    // Two seconds of real time later the garage is loaded and the money is saved.
    RunSeconds(1.8f);
    EXPECT_EQ(SceneName(), "Race");
    RunUntilScene("Garage", 0.5f);
    EXPECT_EQ(SceneName(), "Garage");
    const Engine::SaveStore& saves = App().Saves();
    // The default of -1 tells a balance that was never saved from a saved one.
    EXPECT_EQ(saves.LoadInt(Vostrel::Scripts::Manager::BalanceManager::BALANCE_SAVE_KEY, -1), 40);
    EXPECT_TRUE(saves.LoadBool(RACE_TUTORIAL_KEY, false));
    EXPECT_EQ(saves.HasKey("CurrentLevel"), GetParam().LevelSaved);
    if (GetParam().LevelSaved) {
        // The run was on level 1, so completing it stores 2 as the level to play next.
        EXPECT_EQ(saves.LoadInt("CurrentLevel", -1), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, RaceSceneEndTest,
                         ::testing::Values(EndCase{"FinishCrossedCompletesTheLevel", true, "level_completed", true},
                                           EndCase{"NoFinishTheCarMerelyStops", false, "level_failed", false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.Name); });

TEST_F(RaceSceneTest, ASecondRacePlaysTheNextLevelWithoutTheTutorial) {
    App().Saves().SaveBool(RACE_TUTORIAL_KEY, true);
    App().Saves().SaveInt("CurrentLevel", 3);
    StartRace();
    RunFrames(2);
    // With the tutorial done its object is absent altogether, not merely inactive.
    EXPECT_EQ(App().ActiveScene()->FindObject("RaceTutorial"), nullptr);
    EXPECT_FALSE(Game->Race.IsTutorialActive->Value());
    EXPECT_EQ(Game->Race.CurrentLevel->Value(), 3);
    EXPECT_NE(App().ActiveScene()->FindObject("Level"), nullptr);
}

}  // namespace
