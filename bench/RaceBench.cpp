// Race figures, each read against the physics library alone stepping the same
// bodies with the same shapes in the same run, one 0.02 s step per iteration
// (one whole application frame of 0.02 s holds exactly one step):
//
//  - Race/Burst/Engine: the race test scene with 30 walls of 5 x 4 pre-cut
//    pieces (600 convex pieces); every wall bursts in the first frame, pushed
//    from its foot with force 80 over radius 10 as a car hitting it at 40
//    would, then BURST_STEPS frames of the pieces flying, falling and
//    landing. Race/Burst/Bare: the road, barrier, lane walls, car and the 600
//    pieces (the same hulls, margin, mass and push) stepped alone. The
//    pieces' removal starts after 3 real seconds, beyond the episode.
//  - Race/Drive/Engine: the race test scene (one prepared wall, lane walls,
//    steering and car display) while the car drives after the start, no
//    burst. Race/Drive/Bare: the road, barrier, lane walls and the car box
//    driven at a constant speed.
//
// Talks to the library directly for the baselines, as bench/PhysicsBench.cpp does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BareBulletWorld.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBody.h"
#include "Support/RaceScene.h"
#include "Support/TempFolder.h"

namespace {

using TestSupport::RaceOptions;

constexpr float STEP = 0.02f;
constexpr int WALLS = 30;
constexpr int COLUMNS = 5;
constexpr int ROWS = 4;
constexpr float FIRST_WALL_Z = 60.0f;
constexpr float WALL_SPACING = 10.0f;
constexpr float BURST_FORCE = 80.0f;
constexpr float BURST_RADIUS = 10.0f;
constexpr int BURST_STEPS = 100;
constexpr int DRIVE_SETTLE_STEPS = 50;
constexpr int DRIVE_STEPS = 250;
constexpr float HULL_MARGIN = 0.005f;  // the engine's margin for convex hulls
constexpr float BARE_DRIVE_SPEED = 10.0f;  // about the race car's speed while measured

RaceOptions BurstOptions() {
    RaceOptions o;
    o.WallZ.clear();
    for (int i = 0; i < WALLS; ++i) o.WallZ.push_back(FIRST_WALL_Z + static_cast<float>(i) * WALL_SPACING);
    o.WallColumns = COLUMNS;
    o.WallRows = ROWS;
    return o;
}

// A world set up as Engine::PhysicsWorld sets up its own, holding the race's bodies.
struct BareRace : BareBulletWorld {
    btRigidBody* Car = nullptr;

    BareRace(const RaceOptions& o, bool withPieces) {
        const float roadStart = -10.0f;
        const float length = o.RoadLength - roadStart;
        Add(Box({o.RoadHalfWidth, 0.5f, length * 0.5f}), 0, {0, -0.5f, (roadStart + o.RoadLength) * 0.5f});
        if (o.WithBarrier) Add(Box({o.RoadHalfWidth, 2.0f, 1.0f}), 0, {0, 2.0f, o.BarrierZ + 1.0f});
        const auto& st = o.Steering;
        if (st.WithLaneWalls) {
            const float x = o.RoadHalfWidth + st.LaneWallThickness * 0.5f;
            for (float side : {-1.0f, 1.0f}) {
                Add(Box({st.LaneWallThickness * 0.5f, st.LaneWallHeight * 0.5f, length * 0.5f}), 0,
                    {side * x, st.LaneWallHeight * 0.5f, (roadStart + o.RoadLength) * 0.5f});
            }
        }
        // The car: no gravity, height and rotation frozen, continuous collision.
        const btVector3 half(o.CarSize.x * 0.5f, o.CarSize.y * 0.5f, o.CarSize.z * 0.5f);
        Car = Add(Box(half), o.CarMass, {0, o.CarSize.y * 0.5f + o.CarClearance, o.CarStartZ});
        Car->setGravity(btVector3(0, 0, 0));
        Car->setFlags(Car->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        Car->setLinearFactor(btVector3(1, 0, 1));
        Car->setAngularFactor(btVector3(0, 0, 0));
        const btScalar smallest = std::min(half.x(), std::min(half.y(), half.z()));
        Car->setCcdMotionThreshold(smallest);
        Car->setCcdSweptSphereRadius(smallest * btScalar(0.5));
        if (withPieces) AddPieces(o);
    }


    // Every wall's pieces as convex hulls of their eight corners, pushed from the wall's foot.
    void AddPieces(const RaceOptions& o) {
        const Engine::Vector3 p = o.PieceSize;
        const float width = p.x * static_cast<float>(o.WallColumns);
        for (float z : o.WallZ) {
            for (int row = 0; row < o.WallRows; ++row) {
                for (int column = 0; column < o.WallColumns; ++column) {
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (float x : {-p.x * 0.5f, p.x * 0.5f})
                        for (float y : {-p.y * 0.5f, p.y * 0.5f})
                            for (float w : {-p.z * 0.5f, p.z * 0.5f}) hull->addPoint(btVector3(x, y, w), false);
                    hull->recalcLocalAabb();
                    hull->setMargin(HULL_MARGIN);
                    btCollisionShape& shape = *hull;
                    Shapes.push_back(std::move(hull));
                    const btVector3 at(-width * 0.5f + p.x * (static_cast<float>(column) + 0.5f),
                                       p.y * (static_cast<float>(row) + 0.5f), z);
                    btRigidBody* body = Add(shape, o.PieceMass, at);
                    const btVector3 offset = at - btVector3(0, 0, z);
                    const btScalar distance = offset.length();
                    if (distance > BURST_RADIUS) continue;
                    const btVector3 dir = distance > 1e-6f ? offset / distance : btVector3(0, 1, 0);
                    body->applyCentralForce(dir * (BURST_FORCE * (1.0f - distance / BURST_RADIUS)));
                    body->activate(true);
                }
            }
        }
    }

    void Step() {
        Car->setLinearVelocity(btVector3(0, 0, BARE_DRIVE_SPEED));
        Car->activate(true);
        World.stepSimulation(STEP, 0, STEP);
    }

    int Dynamic() const {
        int n = 0;
        for (const auto& b : Bodies) n += b->getInvMass() > 0 ? 1 : 0;
        return n;
    }
};

struct EngineRace {
    TestSupport::TempFolder Folder;
    std::unique_ptr<Engine::Application> App;
    TestSupport::RaceAssets Assets;
    TestSupport::Race Parts;

    explicit EngineRace(const RaceOptions& o) {
        Engine::Log::SetEcho(false);
        Engine::ApplicationOptions options;
        options.DataFolder = Folder.Path();
        App = std::make_unique<Engine::Application>(options);
        Assets = TestSupport::MakeRaceAssets(*App, o);
        TestSupport::SaveRaceCar(1, 1, 1);
        App->RegisterScene(0, "Race", TestSupport::RaceSceneBuilder(Assets));
        App->LoadSceneNow(0);
        App->Frame(0.0f);  // first-frame work, no step
        Parts = TestSupport::FindRace(*App);
    }
};

void RaceBurstEngine(benchmark::State& state) {
    EngineRace race(BurstOptions());
    if (race.Parts.Walls.size() != static_cast<std::size_t>(WALLS)) {
        state.SkipWithError("the race has not all its walls");
        return;
    }
    for (auto* wall : race.Parts.Walls) wall->Explode(TestSupport::WallFoot(*wall), BURST_FORCE, BURST_RADIUS);
    for (auto _ : state) {
        race.App->Frame(STEP);
        benchmark::ClobberMemory();
    }
    int pieces = 0;
    int awake = 0;
    for (auto* wall : race.Parts.Walls) {
        for (auto* body : TestSupport::WallPieces(*wall)) {
            pieces += body->IsKinematic() ? 0 : 1;
            awake += body->IsSleeping() ? 0 : 1;
        }
    }
    state.counters["dynamic_pieces"] = pieces;
    state.counters["awake_pieces"] = awake;
}
BENCHMARK(RaceBurstEngine)->Name("Race/Burst/Engine")->Unit(benchmark::kMicrosecond)->Iterations(BURST_STEPS);

void RaceBurstBare(benchmark::State& state) {
    BareRace world(BurstOptions(), true);
    for (auto _ : state) {
        world.Step();
        benchmark::ClobberMemory();
    }
    state.counters["dynamic_pieces"] = world.Dynamic() - 1;
}
BENCHMARK(RaceBurstBare)->Name("Race/Burst/Bare")->Unit(benchmark::kMicrosecond)->Iterations(BURST_STEPS);

// Kept out of line so a profiler can be pointed at the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*DriveFrame*').
[[gnu::noinline]] void DriveFrame(Engine::Application& app) { app.Frame(STEP); }

// The race of the drive figures, started and driven for DRIVE_SETTLE_STEPS;
// false (with the benchmark skipped) when it has no car.
bool StartDriving(benchmark::State& state, EngineRace& race) {
    if (!race.Parts.Car) {
        state.SkipWithError("the race has no car");
        return false;
    }
    race.Assets.LevelStarted->Raise();
    for (int i = 0; i < DRIVE_SETTLE_STEPS; ++i) race.App->Frame(STEP);
    return true;
}

void RaceDriveEngine(benchmark::State& state) {
    EngineRace race(RaceOptions{});
    if (!StartDriving(state, race)) return;
    for (auto _ : state) {
        DriveFrame(*race.App);
        benchmark::ClobberMemory();
    }
    state.counters["car_z"] = race.Parts.CarBody ? race.Parts.CarBody->GetTransform().Position().z : 0.0f;
    state.counters["speed"] = race.Assets.CurrentCarSpeed->Value();
}
BENCHMARK(RaceDriveEngine)->Name("Race/Drive/Engine")->Unit(benchmark::kMicrosecond)->Iterations(DRIVE_STEPS);

void RaceDriveBare(benchmark::State& state) {
    BareRace world(RaceOptions{}, false);
    for (int i = 0; i < DRIVE_SETTLE_STEPS; ++i) world.Step();
    for (auto _ : state) {
        world.Step();
        benchmark::ClobberMemory();
    }
    state.counters["car_z"] = world.Car->getWorldTransform().getOrigin().z();
}
BENCHMARK(RaceDriveBare)->Name("Race/Drive/Bare")->Unit(benchmark::kMicrosecond)->Iterations(DRIVE_STEPS);

// Race/Drive/Split: the frames of Race/Drive/Engine with the frame's and the
// physics step's own timing on, each counter the microseconds per frame of
// one share: the library's own step (library_us, what Race/Drive/Bare pays),
// the adapter's sync, sweep, write-back and contacts (adapter_us), the game's
// handlers in the physics steps and the frame, the car's scripts among them
// (scripts_us), and the rest (rest_us: input, tweens, routines, destruction).
// The clock reads add a little to the iteration's own time.
void RaceDriveSplit(benchmark::State& state) {
    EngineRace race(RaceOptions{});
    if (!StartDriving(state, race)) return;
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Current();
    race.App->SetFrameTiming(true);
    world.SetStepTiming(true);
    for (auto _ : state) {
        DriveFrame(*race.App);
        benchmark::ClobberMemory();
    }
    const Engine::Application::FrameTimes& f = race.App->Timing();
    const Engine::PhysicsWorld::StepTimes& p = world.StepTiming();
    const double perFrame = 1e6 / static_cast<double>(std::max(f.Frames, 1L));
    const double adapter = p.Sync + p.Sweep + p.SyncBack + p.Contacts;
    const double scripts = f.FirstFrame + f.PhysicsHandlers + f.FrameHandlers + f.AfterFrame;
    const double rest = f.Input + f.RoutinesAndTweens + f.Render + f.EndOfFrame + (f.PhysicsWorld - adapter - p.Library);
    state.counters["library_us"] = p.Library * perFrame;
    state.counters["adapter_us"] = adapter * perFrame;
    state.counters["sweep_us"] = p.Sweep * perFrame;
    state.counters["scripts_us"] = scripts * perFrame;
    state.counters["rest_us"] = rest * perFrame;
}
BENCHMARK(RaceDriveSplit)->Name("Race/Drive/Split")->Unit(benchmark::kMicrosecond)->Iterations(DRIVE_STEPS);

}  // namespace
