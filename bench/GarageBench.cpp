// The garage frame: Garage/<State>/N is the merge garage (tests/Support's
// garage scene: table, car with its slots, buyer, spawner, camera) with N
// parts spawned onto the table in the grid of bench/PhysicsLayout.h, one
// whole application frame of 0.02 s per iteration (input, handlers, one
// physics step, tweens). Its baseline is Physics/BareGarage/<State>/N: the
// physics library alone stepping the garage's own bodies (the same N boxes,
// the parts being boxes of the same size, on the same table from the same
// places, and the car's six kinematic boxes), one step per iteration. The
// ratio is then everything the engine and the game add to a frame whose
// physics is the library's own step.
#include <benchmark/benchmark.h>

#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/RigidBody.h"
#include "PhysicsLayout.h"
#include "Support/GarageScene.h"
#include "Support/TempFolder.h"

namespace {

using BenchLayout::Grid;
using BenchLayout::PhysicsState;

void RunGarage(benchmark::State& bench, PhysicsState state, int count) {
    Engine::Log::SetEcho(false);
    const Grid grid(count);
    TestSupport::TempFolder folder;
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    Engine::Application app(options);

    TestSupport::GarageOptions garageOptions;
    garageOptions.TableHalfX = grid.TableHalf();
    garageOptions.TableHalfZ = grid.TableHalf();
    garageOptions.TableThickness = BenchLayout::TABLE_THICKNESS;
    garageOptions.PartSize = BenchLayout::BOX_SIZE;
    garageOptions.CarZ = BenchLayout::CarZ(grid);
    const TestSupport::GarageAssets assets = TestSupport::MakeGarageAssets(app, garageOptions);
    app.RegisterScene(0, "Garage", TestSupport::GarageSceneBuilder(assets));
    app.LoadSceneNow(0);
    app.Frame(0.0f);
    const TestSupport::Garage garage = TestSupport::FindGarage(app);

    constexpr PhysicsMergeSystem::MergableObjectCategory CATEGORIES[] = {
        PhysicsMergeSystem::MergableObjectCategory::Body, PhysicsMergeSystem::MergableObjectCategory::Engine,
        PhysicsMergeSystem::MergableObjectCategory::Wheel};
    for (int i = 0; i < grid.Count(); ++i) {
        auto* part = garage.Spawner->SpawnObject(
            PhysicsMergeSystem::MergableObjectSaveData(1 + i % garageOptions.MaxLevel, CATEGORIES[i % 3]));
        if (!part) {
            bench.SkipWithError("no part spawned");
            return;
        }
        part->GetTransform().SetPosition({grid.X(i), grid.Y(i, state), grid.Z(i)});
    }
    app.Frame(0.0f);  // first-frame work of the new parts, no step
    for (int i = 0; i < BenchLayout::SettleSteps(state); ++i) app.Frame(BenchLayout::STEP);

    for (auto _ : bench) {
        app.Frame(BenchLayout::STEP);
        benchmark::ClobberMemory();
    }

    int notSleeping = 0;
    for (auto* part : TestSupport::TableParts(assets)) {
        const auto* body = part->Body.Get();
        notSleeping += body && !body->IsSleeping() ? 1 : 0;
    }
    bench.counters["parts"] = static_cast<double>(TestSupport::TableParts(assets).size());
    bench.counters["not_sleeping"] = notSleeping;
}

const bool registered = [] {
    for (PhysicsState state : {PhysicsState::Rest, PhysicsState::Drop}) {
        for (int n : BenchLayout::SIZES) {
            auto* b = benchmark::RegisterBenchmark(
                ("Garage/" + std::string(BenchLayout::Name(state)) + "/" + std::to_string(n)).c_str(),
                [state, n](benchmark::State& s) { RunGarage(s, state, n); });
            b->Unit(benchmark::kMicrosecond);
            if (int steps = BenchLayout::EpisodeSteps(state)) {
                b->Iterations(steps);
            } else {
                b->MinTime(0.2);
            }
        }
    }
    return true;
}();

}  // namespace
