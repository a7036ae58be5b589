// Physics figures: Physics/Bare/<State>/N steps the physics library alone,
// Physics/BareGarage/<State>/N the same plus the garage car's kinematic boxes,
// Physics/BareGarage/Drag/N and DragMoving/N the BareGarage Rest table while
// one box, made kinematic, is moved along the garage's drag (bench/DragPath.h),
// Physics/Engine/<State>/N runs whole frames of an application whose scene
// holds only the same boxes and table as engine colliders and rigid bodies
// (bench/PhysicsLayout.h has the scenes and states). Both worlds run with the
// numbers of Engine/Physics/PhysicsTypes.h, one step of 0.02 s per iteration.
// `bench --pairs` (bench/BenchMain.cpp) runs each pair in alternating blocks.
// This is the one file outside Engine/Physics that talks to the library
// directly: it has to, to measure it without the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BareBulletWorld.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/RigidBody.h"
#include "DragPath.h"
#include "PhysicsLayout.h"
#include "Support/TempFolder.h"

namespace {

using BenchLayout::Grid;
using BenchLayout::PhysicsState;

// The garage's table and boxes in a bare world.
struct BareWorld : BareBulletWorld {
    btCollisionShape& BoxShape = Box(
        btVector3(BenchLayout::BOX_SIZE * 0.5f, BenchLayout::BOX_SIZE * 0.5f, BenchLayout::BOX_SIZE * 0.5f));
    btCollisionShape& ModelShape = Box(btVector3(0.4f, 0.5f, 0.6f));
    btCollisionShape& SlotShape = Box(btVector3(0.1f, 0.1f, 0.1f));

    // withCar: also the garage car's six kinematic boxes beyond the table
    // (three models and a slot inside each), as bench/GarageBench.cpp builds it.
    BareWorld(const Grid& grid, PhysicsState state, bool withCar = false) {
        const float half = grid.TableHalf();
        Add(Box(btVector3(half, BenchLayout::TABLE_THICKNESS * 0.5f, half)), 0,
            btVector3(0, -BenchLayout::TABLE_THICKNESS * 0.5f, 0));
        if (withCar) {
            const float carZ = BenchLayout::CarZ(grid);
            for (float x : {0.0f, -1.0f, 1.0f}) AddKinematic(SlotShape, btVector3(x, 0.3f, carZ));
            for (float x : {0.0f, -1.0f, 1.0f}) AddKinematic(ModelShape, btVector3(x, 0.5f, carZ));
        }
        for (int i = 0; i < grid.Count(); ++i) Add(BoxShape, 1, btVector3(grid.X(i), grid.Y(i, state), grid.Z(i)));
    }

    void AddKinematic(btCollisionShape& shape, const btVector3& at) {
        Add(shape, 0, at);
        btRigidBody& body = *Bodies.back();
        World.removeRigidBody(&body);
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        World.addRigidBody(&body);
    }

    void Step() { World.stepSimulation(BenchLayout::STEP, 0, BenchLayout::STEP); }

    int NotSleeping() const {
        int n = 0;
        for (const auto& b : Bodies) n += b->getActivationState() != ISLAND_SLEEPING && b->getInvMass() > 0 ? 1 : 0;
        return n;
    }
};

void RunBare(benchmark::State& bench, PhysicsState state, int count, bool withCar) {
    const Grid grid(count);
    BareWorld world(grid, state, withCar);
    for (int i = 0; i < BenchLayout::SettleSteps(state); ++i) world.Step();
    for (auto _ : bench) {
        world.Step();
        benchmark::ClobberMemory();
    }
    bench.counters["bodies"] = grid.Count();
    bench.counters["not_sleeping"] = world.NotSleeping();
}

// The garage drag in the library alone. The box picked up leaves the world
// and comes back kinematic (no mass, never deactivated), placed where it
// hovers. Before each step it goes to the next place on the path in one of
// two ways:
//  - placed (Physics/BareGarage/Drag/N): its world transform and the
//    transform the library moves it from are both set there, so it arrives
//    without a velocity and pushes what it meets out of its way, as the
//    engine moves a kinematic body whose transform is written;
//  - moving (Physics/BareGarage/DragMoving/N): only its world transform is
//    set, and the library gives it the velocity of the motion since the last
//    step, so it knocks what it meets away at that speed.
void RunBareDrag(benchmark::State& bench, int count, bool moving) {
    const Grid grid(count);
    BareWorld world(grid, PhysicsState::Rest, true);
    for (int i = 0; i < BenchLayout::SettleSteps(PhysicsState::Rest); ++i) world.Step();
    constexpr std::size_t FIRST_BOX = 1 + 6;  // after the table and the car's six boxes
    btRigidBody& held = *world.Bodies[FIRST_BOX + static_cast<std::size_t>(DragPath::HeldIndex(grid))];
    world.World.removeRigidBody(&held);
    held.setCollisionFlags(held.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    held.setMassProps(0, btVector3(0, 0, 0));
    held.setLinearVelocity(btVector3(0, 0, 0));
    held.setAngularVelocity(btVector3(0, 0, 0));
    held.forceActivationState(DISABLE_DEACTIVATION);
    const DragPath::Point hover = DragPath::Hover(grid);
    btTransform pose(btQuaternion::getIdentity(), btVector3(hover.x, hover.y, hover.z));
    held.setWorldTransform(pose);
    held.setInterpolationWorldTransform(pose);
    world.World.addRigidBody(&held);
    for (int i = 0; i < 1 + DragPath::HOVER_STEPS; ++i) world.Step();  // the press frame and the hover
    const std::vector<DragPath::Point> path = DragPath::Held(grid);
    std::size_t k = 0;
    for (auto _ : bench) {
        const DragPath::Point& p = path[k++];
        pose.setOrigin(btVector3(p.x, p.y, p.z));
        held.setWorldTransform(pose);
        if (!moving) held.setInterpolationWorldTransform(pose);
        world.Step();
        benchmark::ClobberMemory();
    }
    int fallen = 0;
    for (const auto& b : world.Bodies) fallen += b->getInvMass() > 0 && b->getWorldTransform().getOrigin().y() < -1 ? 1 : 0;
    bench.counters["bodies"] = grid.Count();
    bench.counters["not_sleeping"] = world.NotSleeping();
    bench.counters["fallen"] = fallen;
}

// The same boxes and table as engine components, nothing else in the scene.
void RunEngine(benchmark::State& bench, PhysicsState state, int count) {
    Engine::Log::SetEcho(false);
    const Grid grid(count);
    TestSupport::TempFolder folder;
    Engine::ApplicationOptions options;
    options.DataFolder = folder.Path();
    Engine::Application app(options);
    std::vector<Engine::RigidBody*> bodies;
    app.RegisterScene(0, "Boxes", [&](Engine::Scene& s) {
        const float half = grid.TableHalf();
        Engine::SceneObject* table = s.CreateObject("Table");
        table->GetTransform().SetPosition({0.0f, -BenchLayout::TABLE_THICKNESS * 0.5f, 0.0f});
        table->AddComponent<Engine::BoxCollider>(Engine::Vector3(half * 2.0f, BenchLayout::TABLE_THICKNESS, half * 2.0f));
        for (int i = 0; i < grid.Count(); ++i) {
            Engine::SceneObject* box = s.CreateObject("Box");
            box->GetTransform().SetPosition({grid.X(i), grid.Y(i, state), grid.Z(i)});
            box->AddComponent<Engine::BoxCollider>(
                Engine::Vector3(BenchLayout::BOX_SIZE, BenchLayout::BOX_SIZE, BenchLayout::BOX_SIZE));
            bodies.push_back(box->AddComponent<Engine::RigidBody>());
        }
    });
    app.LoadSceneNow(0);
    app.Frame(0.0f);  // first-frame work, no step
    for (int i = 0; i < BenchLayout::SettleSteps(state); ++i) app.Frame(BenchLayout::STEP);
    for (auto _ : bench) {
        app.Frame(BenchLayout::STEP);
        benchmark::ClobberMemory();
    }
    int notSleeping = 0;
    for (auto* b : bodies) notSleeping += b->IsSleeping() ? 0 : 1;
    bench.counters["bodies"] = grid.Count();
    bench.counters["not_sleeping"] = notSleeping;
}

template <class F>
void Register(const std::string& side, PhysicsState state, F fn) {
    for (int n : BenchLayout::SIZES) {
        auto* b = benchmark::RegisterBenchmark(("Physics/" + side + "/" + BenchLayout::Name(state) + "/" +
                                                std::to_string(n)).c_str(),
                                               [fn, state, n](benchmark::State& s) { fn(s, state, n); });
        b->Unit(benchmark::kMicrosecond);
        if (int steps = BenchLayout::EpisodeSteps(state)) {
            b->Iterations(steps);
        } else {
            b->MinTime(0.2);
        }
    }
}

const bool registered = [] {
    for (PhysicsState state : {PhysicsState::Rest, PhysicsState::Awake, PhysicsState::Drop}) {
        Register("Bare", state, [](benchmark::State& s, PhysicsState st, int n) { RunBare(s, st, n, false); });
        Register("Engine", state, RunEngine);
    }
    // The garage frame's baseline: the garage's own bodies in the library alone.
    for (PhysicsState state : {PhysicsState::Rest, PhysicsState::Drop})
        Register("BareGarage", state, [](benchmark::State& s, PhysicsState st, int n) { RunBare(s, st, n, true); });
    for (int n : BenchLayout::SIZES) {
        for (bool moving : {false, true}) {
            benchmark::RegisterBenchmark(
                ("Physics/BareGarage/" + std::string(moving ? "DragMoving/" : "Drag/") + std::to_string(n)).c_str(),
                [n, moving](benchmark::State& s) { RunBareDrag(s, n, moving); })
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(DragPath::DRAG_STEPS);
        }
    }
    return true;
}();

}  // namespace
