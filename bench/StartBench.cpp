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
//
// Start/RestoredTable/<N>: a start on a saved game whose table holds N parts
// (both tutorials done, levels 1 to 3 of the three kinds in turn), from the
// application's construction through 60 frames of the garage to the end of
// the application, as a player's start and quit. Cost should follow N:
// compare the sizes with each other. records_after counts the records the
// table file holds after the start (all N of them); resident_mb is the
// process's resident size after the frames.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Save/SaveStore.h"
#include "Scenes/GameScenes.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLoader.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Scripts/Tutorial/MergeSceneTutorial.h"
#include "Support/TempFolder.h"
#include "Vostrel/Scripts/Utilities/LoadingScreen.h"

namespace {

// A headless game started on `folder`, run frame by frame until the garage
// is the active scene; frames counts the frames it took.
std::unique_ptr<Engine::Application> StartToTheGarage(const std::filesystem::path& folder, long& frames) {
    Engine::ApplicationOptions options;
    options.DataFolder = folder;
    options.Headless = true;
    auto app = std::make_unique<Engine::Application>(options);
    Scenes::RegisterGameScenes(*app);
    app->LoadSceneNow(Scenes::LOADING_SCENE);
    frames = 0;
    while (!(app->ActiveScene() && app->ActiveScene()->BuildIndex() == Scenes::GARAGE_SCENE)) {
        app->Frame(1.0f / 60.0f);
        ++frames;
    }
    return app;
}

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

        std::unique_ptr<Engine::Application> app = StartToTheGarage(folder->Path(), frames);
        app->Frame(1.0f / 60.0f);  // the garage's first frame
        ++frames;

        bench.PauseTiming();
        app.reset();
        folder.reset();
        bench.ResumeTiming();
    }
    bench.counters["frames"] = static_cast<double>(frames);
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_StartRestoredTable(benchmark::State& bench) {
    using PhysicsMergeSystem::MergableObjectCategory;
    using PhysicsMergeSystem::MergableObjectSaveData;
    Engine::Log::SetEcho(false);
    const int parts = static_cast<int>(bench.range(0));
    std::vector<MergableObjectSaveData> table;
    constexpr MergableObjectCategory KINDS[] = {MergableObjectCategory::Body, MergableObjectCategory::Engine,
                                                MergableObjectCategory::Wheel};
    for (int i = 0; i < parts; ++i) table.emplace_back(1 + (i / 3) % 3, KINDS[i % 3]);
    double resident = 0;
    std::size_t recordsAfter = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        auto folder = std::make_unique<TestSupport::TempFolder>();
        {
            Engine::SaveStore saves(folder->Path());
            saves.Open();
            saves.SaveBool(Vostrel::Scripts::Utilities::LoadingScreen::IS_RACE_SCENE_TUTORIAL_COMPLETE, true);
            saves.SaveBool(Tutorial::MergeSceneTutorial::IS_MERGE_SCENE_TUTORIAL_COMPLETE, true);
            saves.SaveList(PhysicsMergeSystem::MergableObjectLoader::SAVE_KEY, table);
        }
        bench.ResumeTiming();

        long startFrames = 0;
        std::unique_ptr<Engine::Application> app = StartToTheGarage(folder->Path(), startFrames);
        for (int frame = 0; frame < 60; ++frame) app->Frame(1.0f / 60.0f);
        bench.PauseTiming();
        resident = ResidentMb();
        bench.ResumeTiming();
        app.reset();

        bench.PauseTiming();
        {
            Engine::SaveStore saves(folder->Path());
            saves.Open();
            recordsAfter = saves.LoadList<MergableObjectSaveData>(PhysicsMergeSystem::MergableObjectLoader::SAVE_KEY, {}).size();
        }
        folder.reset();
        bench.ResumeTiming();
    }
    bench.counters["records_after"] = static_cast<double>(recordsAfter);
    bench.counters["resident_mb"] = resident;
}

void BM_StartFreshPlayerThroughRaceTutorial(benchmark::State& bench) { RunStart(bench, false); }
void BM_StartRaceTutorialDone(benchmark::State& bench) { RunStart(bench, true); }

}  // namespace

BENCHMARK(BM_StartFreshPlayerThroughRaceTutorial)->Name("Start/FreshPlayerThroughRaceTutorial")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartRaceTutorialDone)->Name("Start/RaceTutorialDone")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartRestoredTable)
    ->Name("Start/RestoredTable")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
