// The whole garage frame: the merge garage with its car panel (power bars,
// race button, three slot labels following the car), the displayed car
// (level models, ghost parts, turntable) and 100 parts lying on the table,
// one whole application frame per iteration (input, handlers, the physics
// step, tweens) followed by the UI layout a drawing backend reads (the draw
// list). Read against BareBulletPhysicsFrame100Boxes in the same run: the
// same 100 boxes on the same table stepped by the physics library alone,
// one step of 0.02 s per iteration, with the engine's world settings.
//
// WholeGarageFrame100Parts/garage:1 is the figure; garage:2 is the same
// garage with a full car (no label pulses), garage:0 the garage without the
// panel and the displayed car, for their share of the difference.
//
// Each garage frame is 0.02 s of real time, so it holds exactly one physics
// step as one baseline iteration does; both settle for the same 250 steps
// first, so the boxes and parts have fallen asleep alike. In the figure the
// car's slots are empty, as on a first visit: the three slot labels pulse and
// show "DROP HERE!" (so the UI is laid out again every frame), the ghost
// parts show and the race button stays closed.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BareBulletWorld.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/UI/UiSystem.h"
#include "Support/GaragePanel.h"
#include "Support/GarageScene.h"
#include "Support/TempFolder.h"

namespace {

constexpr int ROWS = 10;  // 10 x 10 = 100 parts
constexpr float PART_HALF = 0.2f;
constexpr float SPACING = 0.6f;
constexpr float TABLE_HALF = 4.0f;
constexpr float TABLE_HALF_Y = 0.25f;
constexpr float STEP = 0.02f;
constexpr int SETTLE_STEPS = 250;  // 5 s: past the library's 2 s before a still body sleeps

// The baseline's world, set up as Engine::PhysicsWorld sets up its own: a
// static table and 100 unit-mass boxes in a grid on it.
struct BareTable : BareBulletWorld {
    btCollisionShape& TableShape = Box(btVector3(TABLE_HALF, TABLE_HALF_Y, TABLE_HALF));
    btCollisionShape& BoxShape = Box(btVector3(PART_HALF, PART_HALF, PART_HALF));

    BareTable() {
        Add(TableShape, 0, btVector3(0, -TABLE_HALF_Y, 0));
        const btScalar start = -(ROWS - 1) * SPACING * 0.5f;
        for (int i = 0; i < ROWS; ++i) {
            for (int k = 0; k < ROWS; ++k) {
                Add(BoxShape, 1, btVector3(start + static_cast<btScalar>(i) * SPACING, PART_HALF,
                                           start + static_cast<btScalar>(k) * SPACING));
            }
        }
    }

    int NotSleeping() const {
        int n = 0;
        for (const auto& b : Bodies) n += b->isActive() && b->getInvMass() > 0 ? 1 : 0;
        return n;
    }
};

void BareBulletPhysicsFrame100Boxes(benchmark::State& state) {
    BareTable table;
    for (int i = 0; i < SETTLE_STEPS; ++i) table.World.stepSimulation(STEP, 0, STEP);
    for (auto _ : state) {
        table.World.stepSimulation(STEP, 0, STEP);
        benchmark::ClobberMemory();
    }
    state.counters["not_sleeping"] = table.NotSleeping();
}
BENCHMARK(BareBulletPhysicsFrame100Boxes);

// Argument 1: the whole garage (panel and displayed car) with an empty car;
// 2: the same with a full car (every slot holding a level-1 part); 0: the
// garage without panel and displayed car, to tell their share of the frame
// from the rest of the garage's.
void WholeGarageFrame100Parts(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    Engine::Log::SetEcho(false);
    TestSupport::TempFolder folder;
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    Engine::Application app(options);

    TestSupport::GarageOptions garageOptions;
    garageOptions.TableHalfX = TABLE_HALF;
    garageOptions.TableHalfZ = TABLE_HALF;
    garageOptions.TableThickness = TABLE_HALF_Y * 2.0f;
    garageOptions.PartSize = PART_HALF * 2.0f;
    garageOptions.CarZ = TABLE_HALF + 2.0f;
    garageOptions.WithPanel = whole;
    garageOptions.WithCarDisplay = whole;
    garageOptions.SlotsStartFilled = state.range(0) == 2;
    const TestSupport::GarageAssets assets = TestSupport::MakeGarageAssets(app, garageOptions);
    app.RegisterScene(0, "Garage", TestSupport::GarageSceneBuilder(assets));
    app.LoadSceneNow(0);
    app.Frame(STEP);
    const TestSupport::Garage garage = TestSupport::FindGarage(app);
    const TestSupport::GaragePanel panel = TestSupport::FindGaragePanel(app);
    if (whole && (!panel.Power || !panel.RaceController || panel.LabelOf.size() != 3)) {
        state.SkipWithError("the car panel is incomplete");
        return;
    }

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
            part->GetTransform().SetPosition({start + static_cast<float>(i) * SPACING, PART_HALF,
                                              start + static_cast<float>(k) * SPACING});
        }
    }
    for (int i = 0; i < SETTLE_STEPS; ++i) {
        app.Frame(STEP);
        benchmark::DoNotOptimize(Engine::UiSystem::DrawList().size());
    }

    const std::uint64_t layoutsBefore = Engine::UiSystem::LayoutCount();
    for (auto _ : state) {
        app.Frame(STEP);
        benchmark::DoNotOptimize(Engine::UiSystem::DrawList().size());
        benchmark::ClobberMemory();
    }

    int notSleeping = 0;
    for (auto* part : TestSupport::TableParts(assets)) {
        const auto* body = part->Body.Get();
        notSleeping += body && !body->IsSleeping() ? 1 : 0;
    }
    int pulsing = 0;
    for (const auto& [category, label] : panel.LabelOf) pulsing += label->Pulse().IsActive() ? 1 : 0;
    state.counters["parts"] = static_cast<double>(TestSupport::TableParts(assets).size());
    state.counters["not_sleeping"] = notSleeping;
    state.counters["pulsing_labels"] = pulsing;
    state.counters["layouts_per_frame"] = benchmark::Counter(
        static_cast<double>(Engine::UiSystem::LayoutCount() - layoutsBefore), benchmark::Counter::kAvgIterations);
    state.counters["draw_items"] = static_cast<double>(Engine::UiSystem::DrawList().size());
}
BENCHMARK(WholeGarageFrame100Parts)->ArgName("garage")->Arg(1)->Arg(2)->Arg(0);

}  // namespace
