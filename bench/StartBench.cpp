// Start/<Path>: a headless start on a fresh data folder, from the
// application's construction to the first frame of the garage having run,
// frames of 1/60 s as fast as they go.
//  - FreshPlayerThroughRaceTutorial is a first start: the loading scene goes
//    to the race tutorial, which is played to its end without a touch (the
//    count-down, the whole run of the tutorial level, the stop and the two
//    seconds before the garage comes back), then the garage opens with the
//    merge tutorial; frames counts them all.
//  - RaceTutorialDone has the race-tutorial flag saved, so the loading scene
//    goes straight to the garage (still a first visit: the merge tutorial
//    starts).
#include <benchmark/benchmark.h>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Save/SaveStore.h"
#include "Scenes/GameScenes.h"
#include "Support/TempFolder.h"
#include "Vostrel/Scripts/Utilities/LoadingScreen.h"

namespace {

void RunStart(benchmark::State& bench, bool raceTutorialDone) {
    Engine::Log::SetEcho(false);
    long frames = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        auto folder = std::make_unique<TestSupport::TempFolder>();
        if (raceTutorialDone) {
            Engine::SaveStore saves(folder->Path());
            saves.Open();
            saves.SaveBool(Vostrel::Scripts::Utilities::LoadingScreen::IS_RACE_SCENE_TUTORIAL_COMPLETE, true);
        }
        bench.ResumeTiming();

        Engine::ApplicationOptions options;
        options.DataFolder = folder->Path();
        options.Headless = true;
        auto app = std::make_unique<Engine::Application>(options);
        Scenes::RegisterGameScenes(*app);
        app->LoadSceneNow(Scenes::LOADING_SCENE);
        frames = 0;
        while (!(app->ActiveScene() && app->ActiveScene()->BuildIndex() == Scenes::GARAGE_SCENE)) {
            app->Frame(1.0f / 60.0f);
            ++frames;
        }
        app->Frame(1.0f / 60.0f);  // the garage's first frame
        ++frames;

        bench.PauseTiming();
        app.reset();
        folder.reset();
        bench.ResumeTiming();
    }
    bench.counters["frames"] = static_cast<double>(frames);
}

void BM_StartFreshPlayerThroughRaceTutorial(benchmark::State& bench) { RunStart(bench, false); }
void BM_StartRaceTutorialDone(benchmark::State& bench) { RunStart(bench, true); }

}  // namespace

BENCHMARK(BM_StartFreshPlayerThroughRaceTutorial)->Name("Start/FreshPlayerThroughRaceTutorial")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartRaceTutorialDone)->Name("Start/RaceTutorialDone")->Unit(benchmark::kMillisecond);
