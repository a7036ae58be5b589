#pragma once
// Small builders shared by the physics tests.
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/ContactReceiver.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Support/AppFixture.h"

namespace PhysicsTest {

// Counts the contact reports its object receives.
class ContactRecorder : public Engine::Component, public Engine::ContactReceiver {
public:
    std::vector<Engine::Collider*> Triggers;
    std::vector<Engine::Collision> Collisions;

protected:
    void OnTriggerBegin(Engine::Collider& other) override { Triggers.push_back(&other); }
    void OnCollisionBegin(const Engine::Collision& collision) override { Collisions.push_back(collision); }
};

class PhysicsFixture : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LoadScene([](Engine::Scene&) {});
    }

    Engine::SceneObject* Object(const std::string& name, Engine::Vector3 position, int layer = 0) {
        Engine::SceneObject* o = App().CreateObject(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        return o;
    }
    // A box collider on a new object; with a rigid body when `body`.
    Engine::SceneObject* Box(const std::string& name, Engine::Vector3 position, Engine::Vector3 size, bool body = false,
                             int layer = 0) {
        Engine::SceneObject* o = Object(name, position, layer);
        o->AddComponent<Engine::BoxCollider>(size);
        if (body) o->AddComponent<Engine::RigidBody>();
        return o;
    }
    Engine::SceneObject* Ball(const std::string& name, Engine::Vector3 position, float radius, bool body = false,
                              int layer = 0) {
        Engine::SceneObject* o = Object(name, position, layer);
        o->AddComponent<Engine::SphereCollider>(radius);
        if (body) o->AddComponent<Engine::RigidBody>();
        return o;
    }
    // The usual floor: a static 10 x 1 x 10 box whose top is at y = 0.5.
    Engine::SceneObject* Table() { return Box("Table", {0, 0, 0}, {10, 1, 10}); }

    static Engine::RigidBody* Body(Engine::SceneObject* o) { return o->GetComponent<Engine::RigidBody>(); }
};

}  // namespace PhysicsTest
