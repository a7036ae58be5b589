#pragma once
// The baselines' world: the physics library alone, set up as
// Engine::PhysicsWorld sets up its own (gravity, solver iterations, bounds
// updated only for what moves), its bodies made with the engine's friction,
// restitution and sleep thresholds. It owns its shapes and bodies.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "Engine/Physics/PhysicsTypes.h"

struct BareBulletWorld {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    std::vector<std::unique_ptr<btCollisionShape>> Shapes;
    std::vector<std::unique_ptr<btRigidBody>> Bodies;

    BareBulletWorld() {
        World.setGravity(btVector3(0, Engine::PhysicsSettings::GRAVITY_Y, 0));
        World.getSolverInfo().m_numIterations = Engine::PhysicsSettings::SOLVER_ITERATIONS;
        World.setForceUpdateAllAabbs(false);
    }
    ~BareBulletWorld() {
        for (auto& b : Bodies) World.removeRigidBody(b.get());
    }
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    // A box shape of these half sizes, kept by the world.
    btCollisionShape& Box(btVector3 half) {
        Shapes.push_back(std::make_unique<btBoxShape>(half));
        return *Shapes.back();
    }
    // A body of the shape at `at` (static with mass 0).
    btRigidBody* Add(btCollisionShape& shape, btScalar mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = Engine::PhysicsSettings::FRICTION;
        info.m_restitution = Engine::PhysicsSettings::RESTITUTION;
        info.m_linearSleepingThreshold = Engine::PhysicsSettings::LINEAR_SLEEP_THRESHOLD;
        info.m_angularSleepingThreshold = Engine::PhysicsSettings::ANGULAR_SLEEP_THRESHOLD;
        Bodies.push_back(std::make_unique<btRigidBody>(info));
        World.addRigidBody(Bodies.back().get());
        return Bodies.back().get();
    }
};
