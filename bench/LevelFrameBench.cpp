// Race/Level/<level>: the game's own race scene on each of its levels, one
// application frame of 1/60 s per iteration, measured over the first second
// after "GO!" (the car drives towards the first gate; nothing else moves yet).
// The figure the game must keep: the longest level's frame within 1.1x of the
// shortest's, since only the car moves. components counts the scene's
// components, car_z where the car stood at the end (before the first gate).
#include <benchmark/benchmark.h>

#include <memory>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Save/SaveStore.h"
#include "Scenes/GameScenes.h"
#include "Scenes/RaceTrack.h"
#include "Support/TempFolder.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int COUNT_DOWN_FRAMES = 4 * 60;  // "3", "2", "1", "GO!" and a little more
constexpr int MEASURED_FRAMES = 60;

// Kept out of line so a profiler can be pointed at the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(Engine::Application& app) { app.Frame(FRAME); }

void LevelFrame(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    TestSupport::TempFolder folder;
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    options.Headless = true;
    auto app = std::make_unique<Engine::Application>(options);
    Engine::Saves().SaveBool("IsRaceSceneTutorialComplete", true);
    Engine::Saves().SaveBool("IsMergeSceneTutorialComplete", true);
    Engine::Saves().SaveInt("CurrentLevel", static_cast<int>(state.range(0)));
    Scenes::SaveRaceCar(1, 1, 1);
    Scenes::RegisterGameScenes(*app);
    app->LoadSceneNow(Scenes::RACE_SCENE);
    for (int i = 0; i < COUNT_DOWN_FRAMES; ++i) app->Frame(FRAME);
    for (auto _ : state) {
        MeasuredFrame(*app);
        benchmark::ClobberMemory();
    }
    state.counters["components"] = static_cast<double>(app->FindAll<Engine::Component>(true).size());
    const Scenes::Race race = Scenes::FindRace(*app);
    state.counters["car_z"] = race.CarBody ? race.CarBody->GetTransform().Position().z : -1.0f;
}

}  // namespace

// Levels 1 to 4: the tutorial, Streets, Canyon and Highway.
BENCHMARK(LevelFrame)
    ->Name("Race/Level")
    ->ArgName("level")
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
