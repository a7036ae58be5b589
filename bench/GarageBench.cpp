// The garage frame: the merge garage with 100 parts lying still on the table,
// one whole application frame per iteration (input, handlers, the physics
// step, tweens), to be read against BareBullet100Boxes (bench/PhysicsBench.cpp),
// which steps the same 100 boxes on the same table with the physics library
// alone. Each frame is 0.02 s of real time, so it holds exactly one physics
// step of 0.02 s, as one iteration of the baseline does; the parts are
// settled for the same 250 steps first, so they have fallen asleep as the
// baseline's boxes have. EngineFrame100Boxes measures the engine's frame and
// physics world alone with the same boxes, to tell the engine's share of the
// difference from the garage's.
#include <benchmark/benchmark.h>

#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Support/GarageScene.h"
#include "Support/TempFolder.h"

// The garage test scene is compiled into this program directly: the bench
// target builds the benchmark sources and the temp-folder helper only.

namespace {

constexpr int ROWS = 10;           // 10 x 10 = 100 parts
constexpr float SPACING = 0.6f;    // as the baseline's boxes
constexpr float TABLE_HALF = 4.0f; // as the baseline's table
constexpr float STEP = 0.02f;
constexpr int SETTLE_FRAMES = 250;

void GarageFrame100Parts(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    TestSupport::TempFolder folder;
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    Engine::Application app(options);

    TestSupport::GarageOptions garageOptions;
    garageOptions.TableHalfX = TABLE_HALF;
    garageOptions.TableHalfZ = TABLE_HALF;
    garageOptions.CarZ = TABLE_HALF + 2.0f;
    const TestSupport::GarageAssets assets = TestSupport::MakeGarageAssets(app, garageOptions);
    app.RegisterScene(0, "Garage", TestSupport::GarageSceneBuilder(assets));
    app.LoadSceneNow(0);
    app.Frame(STEP);
    const TestSupport::Garage garage = TestSupport::FindGarage(app);

    const float start = -(ROWS - 1) * SPACING * 0.5f;
    constexpr PhysicsMergeSystem::MergableObjectCategory CATEGORIES[] = {
        PhysicsMergeSystem::MergableObjectCategory::Body, PhysicsMergeSystem::MergableObjectCategory::Engine,
        PhysicsMergeSystem::MergableObjectCategory::Wheel};
    for (int i = 0; i < ROWS; ++i) {
        for (int k = 0; k < ROWS; ++k) {
            const int n = i * ROWS + k;
            auto* part = garage.Spawner->SpawnObject(
                PhysicsMergeSystem::MergableObjectSaveData(1 + n % garageOptions.MaxLevel, CATEGORIES[n % 3]));
            if (!part) {
                state.SkipWithError("no part spawned");
                return;
            }
            part->GetTransform().SetPosition({start + static_cast<float>(i) * SPACING, garageOptions.PartSize * 0.5f,
                                              start + static_cast<float>(k) * SPACING});
        }
    }
    for (int i = 0; i < SETTLE_FRAMES; ++i) app.Frame(STEP);

    for (auto _ : state) {
        app.Frame(STEP);
        benchmark::ClobberMemory();
    }

    int notSleeping = 0;
    for (auto* part : TestSupport::TableParts(assets)) {
        const auto* body = part->Body.Get();
        notSleeping += body && !body->IsSleeping() ? 1 : 0;
    }
    state.counters["parts"] = static_cast<double>(TestSupport::TableParts(assets).size());
    state.counters["not_sleeping"] = notSleeping;
}
BENCHMARK(GarageFrame100Parts);

// The engine's own share of the gap: the same 100 boxes on the same table as
// bare rigid bodies and colliders of the engine, nothing else in the scene,
// one frame of 0.02 s per iteration.
void EngineFrame100Boxes(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    TestSupport::TempFolder folder;
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    Engine::Application app(options);
    app.RegisterScene(0, "Boxes", [](Engine::Scene& s) {
        Engine::SceneObject* table = s.CreateObject("Table");
        table->GetTransform().SetPosition({0.0f, -0.25f, 0.0f});
        table->AddComponent<Engine::BoxCollider>(Engine::Vector3(TABLE_HALF * 2.0f, 0.5f, TABLE_HALF * 2.0f));
        const float start = -(ROWS - 1) * SPACING * 0.5f;
        for (int i = 0; i < ROWS; ++i) {
            for (int k = 0; k < ROWS; ++k) {
                Engine::SceneObject* box = s.CreateObject("Box");
                box->GetTransform().SetPosition(
                    {start + static_cast<float>(i) * SPACING, 0.2f, start + static_cast<float>(k) * SPACING});
                box->AddComponent<Engine::BoxCollider>(Engine::Vector3(0.4f, 0.4f, 0.4f));
                box->AddComponent<Engine::RigidBody>();
            }
        }
    });
    app.LoadSceneNow(0);
    for (int i = 0; i < SETTLE_FRAMES; ++i) app.Frame(STEP);
    for (auto _ : state) {
        app.Frame(STEP);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EngineFrame100Boxes);

}  // namespace
