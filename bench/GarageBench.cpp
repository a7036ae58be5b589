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
//
// Garage/Drag/N is the Rest garage while a finger holds one part and drags it
// back and forth through the parts of its column (bench/DragPath.h), one
// frame per iteration; its baselines Physics/BareGarage/Drag/N and
// DragMoving/N move a kinematic box along the same path in the library alone
// (placed there each step, as the engine moves the held part, or moving
// there with the velocity the library derives).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Render/Camera.h"
#include "Engine/Physics/RigidBody.h"
#include "DragPath.h"
#include "PhysicsLayout.h"
#include "Support/GarageScene.h"
#include "Support/TempFolder.h"

namespace {

using BenchLayout::Grid;
using BenchLayout::PhysicsState;

void RunGarage(benchmark::State& bench, PhysicsState state, int count, bool drag) {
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
    std::vector<PhysicsMergeSystem::MergableObject*> parts;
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
        parts.push_back(part);
    }
    app.Frame(0.0f);  // first-frame work of the new parts, no step
    for (int i = 0; i < BenchLayout::SettleSteps(state); ++i) app.Frame(BenchLayout::STEP);

    if (!drag) {
        for (auto _ : bench) {
            app.Frame(BenchLayout::STEP);
            benchmark::ClobberMemory();
        }
    } else {
        // The finger presses the held part's top, then holds it where the path starts.
        PhysicsMergeSystem::MergableObject* held = parts[static_cast<std::size_t>(DragPath::HeldIndex(grid))];
        auto toScreen = [&garage](Engine::Vector3 world) {
            const Engine::Vector3 p = garage.Camera->WorldToScreenPoint(world);
            return Engine::Vector2(p.x, p.y);
        };
        auto pointerFor = [&toScreen](DragPath::Point target) {
            return toScreen(TestSupport::PointerPointForHeldPart({target.x, target.y, target.z}, DragPath::DRAG_FORWARD));
        };
        Engine::ScriptedPointer::Press(toScreen(TestSupport::PartTop(*held, garageOptions)));
        app.Frame(BenchLayout::STEP);
        Engine::ScriptedPointer::MoveTo(pointerFor(DragPath::Hover(grid)));
        for (int i = 0; i < DragPath::HOVER_STEPS; ++i) app.Frame(BenchLayout::STEP);
        if (!held->IsDragging()) {
            bench.SkipWithError("the part was not picked up");
            return;
        }
        std::vector<Engine::Vector2> screen;
        for (int k = 0; k < DragPath::DRAG_STEPS; ++k) screen.push_back(pointerFor(DragPath::Target(grid, k)));
        int k = 0;
        for (auto _ : bench) {
            Engine::ScriptedPointer::MoveTo(screen[static_cast<std::size_t>(k++)]);
            app.Frame(BenchLayout::STEP);
            benchmark::ClobberMemory();
        }
        // How far the held part is from where the baseline's box ends.
        const DragPath::Point end = DragPath::Held(grid).back();
        const Engine::Vector3 at = held->GetTransform().Position();
        bench.counters["path_error"] = static_cast<double>((at - Engine::Vector3(end.x, end.y, end.z)).Magnitude());
        bench.counters["held"] = held->IsDragging() ? 1 : 0;
        int fallen = 0;
        for (auto* part : parts) fallen += part->GetTransform().Position().y < -1 ? 1 : 0;
        bench.counters["fallen"] = fallen;
    }

    int notSleeping = 0;
    for (auto* part : TestSupport::TableParts(assets)) {
        const auto* body = part->Body.Get();
        notSleeping += body && !body->IsKinematic() && !body->IsSleeping() ? 1 : 0;
    }
    bench.counters["parts"] = static_cast<double>(TestSupport::TableParts(assets).size());
    bench.counters["not_sleeping"] = notSleeping;
}

const bool registered = [] {
    for (PhysicsState state : {PhysicsState::Rest, PhysicsState::Drop}) {
        for (int n : BenchLayout::SIZES) {
            auto* b = benchmark::RegisterBenchmark(
                ("Garage/" + std::string(BenchLayout::Name(state)) + "/" + std::to_string(n)).c_str(),
                [state, n](benchmark::State& s) { RunGarage(s, state, n, false); });
            b->Unit(benchmark::kMicrosecond);
            if (int steps = BenchLayout::EpisodeSteps(state)) {
                b->Iterations(steps);
            } else {
                b->MinTime(0.2);
            }
        }
    }
    for (int n : BenchLayout::SIZES) {
        benchmark::RegisterBenchmark(("Garage/Drag/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& s) { RunGarage(s, PhysicsState::Rest, n, true); })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(DragPath::DRAG_STEPS);
    }
    return true;
}();

}  // namespace
