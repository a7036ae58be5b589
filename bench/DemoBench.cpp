// Demo/WholeLoop: the whole game as scripts/demo.txt plays it, headless in
// this process: a fresh data folder, seed 17, the loading scene, the race
// tutorial, the garage and the races, one application frame of 1/60 s per
// step of the script, as fast as they go. The iteration's time is the whole
// demo; game_fps is the rate of the game's own frames (frames over the time
// spent in Application::Frame), game_seconds the simulated time played.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "App/PointerScript.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Scenes/GameScenes.h"
#include "Support/TempFolder.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr std::uint32_t DEMO_SEED = 17;

std::vector<App::PointerStep> ReadDemo(std::string& error) {
    std::ifstream in(MERGE_RACER_SOURCE_DIR "/scripts/demo.txt", std::ios::binary);
    if (!in) {
        error = "cannot read scripts/demo.txt";
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    App::PointerScriptResult script = App::ParsePointerScript(text.str());
    error = script.Error;
    return std::move(script.Steps);
}

void WholeLoop(benchmark::State& bench) {
    Engine::Log::SetEcho(false);
    std::string error;
    const std::vector<App::PointerStep> steps = ReadDemo(error);
    if (!error.empty()) {
        bench.SkipWithError(error.c_str());
        return;
    }
    long frames = 0;
    double frameSeconds = 0;
    double gameSeconds = 0;
    int lastScene = -1;
    for (auto _ : bench) {
        bench.PauseTiming();
        auto folder = std::make_unique<TestSupport::TempFolder>();
        Engine::ScriptedPointer::Clear();
        bench.ResumeTiming();

        Engine::ApplicationOptions options;
        options.DataFolder = folder->Path();
        options.Headless = true;
        options.Seed = DEMO_SEED;
        auto app = std::make_unique<Engine::Application>(options);
        Scenes::RegisterGameScenes(*app);
        app->LoadSceneNow(Scenes::LOADING_SCENE);
        frames = 0;
        frameSeconds = 0;
        for (const App::PointerStep& step : steps) {
            App::QueuePointerStep(step, FRAME);
            while (Engine::ScriptedPointer::PendingFrames() > 0 && !app->IsQuitting()) {
                const auto start = std::chrono::steady_clock::now();
                app->Frame(FRAME);
                frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                ++frames;
            }
        }
        gameSeconds = Engine::Time::GameTime();
        lastScene = app->ActiveScene() ? app->ActiveScene()->BuildIndex() : -1;

        bench.PauseTiming();
        app.reset();
        folder.reset();
        bench.ResumeTiming();
    }
    bench.counters["frames"] = static_cast<double>(frames);
    bench.counters["game_seconds"] = gameSeconds;
    bench.counters["game_fps"] = frameSeconds > 0 ? static_cast<double>(frames) / frameSeconds : 0.0;
    bench.counters["last_scene"] = lastScene;
}

}  // namespace

BENCHMARK(WholeLoop)->Name("Demo/WholeLoop")->Unit(benchmark::kMillisecond);
