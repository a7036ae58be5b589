// Physics figures. BareBullet100Boxes is the baseline of the garage-frame
// comparison: the physics library alone, stepping 100 boxes that lie on a
// static table, with the same world settings as Engine::PhysicsWorld
// (Engine/Physics/PhysicsTypes.h) and one step of 0.02 s per iteration.
// The boxes are settled first (SETTLE_STEPS), so they have fallen asleep as
// parts lying still on the table do; BareBullet100BoxesNoSleep keeps them from
// sleeping, for the cost while they are all moving.
// This is the one file outside Engine/Physics that talks to the library
// directly: it has to, to measure it without the engine.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "Engine/Physics/PhysicsTypes.h"

namespace {

constexpr int BOX_ROWS = 10;  // 10 x 10 = 100 boxes
constexpr float BOX_HALF = 0.2f;
constexpr float BOX_SPACING = 0.6f;
constexpr float TABLE_HALF_Y = 0.25f;
constexpr float STEP = 0.02f;
constexpr int SETTLE_STEPS = 250;  // 5 s: past the library's 2 s before a still body sleeps

// A world set up as Engine::PhysicsWorld sets up its own.
struct BareWorld {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    btBoxShape TableShape{btVector3(4, TABLE_HALF_Y, 4)};
    btBoxShape BoxShape{btVector3(BOX_HALF, BOX_HALF, BOX_HALF)};
    std::vector<std::unique_ptr<btRigidBody>> Bodies;
    bool MaySleep = true;

    explicit BareWorld(bool maySleep) : MaySleep(maySleep) {
        World.setGravity(btVector3(0, Engine::PhysicsSettings::GRAVITY_Y, 0));
        World.getSolverInfo().m_numIterations = Engine::PhysicsSettings::SOLVER_ITERATIONS;
        World.setForceUpdateAllAabbs(false);
        Add(TableShape, 0, btVector3(0, 0, 0));
        btScalar start = -(BOX_ROWS - 1) * BOX_SPACING * 0.5f;
        for (int i = 0; i < BOX_ROWS; ++i) {
            for (int k = 0; k < BOX_ROWS; ++k) {
                Add(BoxShape, 1, btVector3(start + static_cast<btScalar>(i) * BOX_SPACING, TABLE_HALF_Y + BOX_HALF,
                                           start + static_cast<btScalar>(k) * BOX_SPACING));
            }
        }
    }

    ~BareWorld() {
        for (auto& b : Bodies) World.removeRigidBody(b.get());
    }

    void Add(btBoxShape& shape, btScalar mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = Engine::PhysicsSettings::FRICTION;
        info.m_restitution = Engine::PhysicsSettings::RESTITUTION;
        info.m_linearSleepingThreshold = Engine::PhysicsSettings::LINEAR_SLEEP_THRESHOLD;
        info.m_angularSleepingThreshold = Engine::PhysicsSettings::ANGULAR_SLEEP_THRESHOLD;
        Bodies.push_back(std::make_unique<btRigidBody>(info));
        if (!MaySleep && mass > 0) Bodies.back()->forceActivationState(DISABLE_DEACTIVATION);
        World.addRigidBody(Bodies.back().get());
    }

    int NotSleeping() const {
        int n = 0;
        for (const auto& b : Bodies) n += b->isActive() && b->getInvMass() > 0 ? 1 : 0;
        return n;
    }
};

void Run(benchmark::State& state, bool maySleep) {
    BareWorld world(maySleep);
    for (int i = 0; i < SETTLE_STEPS; ++i) world.World.stepSimulation(STEP, 0, STEP);
    for (auto _ : state) {
        world.World.stepSimulation(STEP, 0, STEP);
        benchmark::ClobberMemory();
    }
    state.counters["not_sleeping"] = world.NotSleeping();
}

void BareBullet100Boxes(benchmark::State& state) { Run(state, true); }
BENCHMARK(BareBullet100Boxes);

void BareBullet100BoxesNoSleep(benchmark::State& state) { Run(state, false); }
BENCHMARK(BareBullet100BoxesNoSleep);

}  // namespace
